/*
 * Builds the window's actions and wires them up: pasting a photo, the about box, opening a photo,
 * quitting, turning pages, undo and redo, and, when built with auto-placement, a find button for
 * the front and side pages. Each action is named, given its shortcuts and added to the window, and
 * its work runs guarded, so an error stops it and reaches the error box. The side page's search
 * reads that page's photo rotation and tilt slider range as each search starts.
 */
#include "window_actions.hpp"

#include "controls.hpp"
#include "error_handler.hpp"
#include "face_page.hpp"
#include "grip_history.hpp"
#include "named.hpp"
#include "photo.hpp"
#include "photo_paste.hpp"

#if defined(VEIDORA_AUTO_PLACE) || defined(VEIDORA_AUTO_PLACE_SIDE)
#include "auto_placement.hpp"
#endif
#ifdef VEIDORA_AUTO_PLACE
#include "face_search.hpp"
#endif
#ifdef VEIDORA_AUTO_PLACE_SIDE
#include "profile_search.hpp"
#endif

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

#include <cmath>
#include <tuple>

using veidora::ui::named;

#if defined(VEIDORA_AUTO_PLACE) || defined(VEIDORA_AUTO_PLACE_SIDE)
namespace {

// The page's "Rasti taškus" button, right of its reset button, and what it starts.
std::pair<QPushButton*, AutoPlacement*> findLandmarks(QWidget& w, FacePage& page, const char* name,
                                                      LandmarkSearch* search,
                                                      const AutoPlacement::Texts& texts,
                                                      GripHistory* history) {
    auto* button = named(new QPushButton(QStringLiteral("Rasti taškus"), page.tab()), name);
    button->setGeometry(432, 8, 110, 24);
    page.setFindButton(button);
    // The placement is parented to the window, so the window deletes it. It gets the button, the
    // page, the shared undo history and the search it runs.
    auto* placement = new AutoPlacement({button, &page, history, search, texts}, &w);
    // The click runs start() guarded, so an error thrown there reaches the window's error box.
    QObject::connect(button, &QPushButton::clicked, &w, [&w, placement] {
        veidora::ui::guarded(&w, [placement] { placement->start(); });
    });
    return {button, placement};
}

} // namespace
#endif

WindowActions WindowActions::build(const Targets& t) {
    WindowActions a;
    QWidget& w = *t.window;
    // Each runs guarded: an error ends it and reaches the error box.
    const auto action = [&w](const char* name, const QString& text, QList<QKeySequence> keys,
                             auto run) {
        // Parented to the window, so the window owns it.
        auto* act = named(new QAction(text, &w), name);
        act->setShortcuts(keys);
        // Added to the window so that its shortcuts work across the window even when the action is
        // in no menu.
        w.addAction(act);
        QObject::connect(act, &QAction::triggered, &w,
                         [&w, run] { veidora::ui::guarded(&w, run); });
        return act;
    };

    // Kept in the result because the paste action calls it. It sends the pasted photo to the front
    // or side page.
    a.pasting = new PhotoPaste(t.tabs, t.loader, {t.front, t.side}, &w);
    a.paste = action("ActionPaste", QStringLiteral("Įklijuoti nuotrauką"),
                     {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
                     [p = a.pasting] { p->paste(); });
    t.menu->addAction(a.paste); // its shortcut shown beside it

    a.about = named(t.menu->addAction(QStringLiteral("Apie")), "MenuItem1");
    a.about->setShortcut(QKeySequence(Qt::Key_F1)); // shown in the menu as well
    w.addAction(a.about);
    // The Escape shortcut belongs to the about dialog, so it closes only that dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), t.about);
    QObject::connect(close, &QShortcut::activated, t.about, &QWidget::close);

    // Through the button, so that its own handler opens the dialog.
    a.open = action("ActionOpen", QStringLiteral("Atidaryti nuotrauką"), {QKeySequence::Open},
                    [b = t.openButton] { b->click(); });
    a.quit = action("ActionQuit", QStringLiteral("Baigti"), {QKeySequence(Qt::CTRL | Qt::Key_Q)},
                    [&w] { w.close(); });
    const auto turnPage = [tabs = t.tabs](int by) {
        const int count = tabs->count();
        // Adding count before the modulo keeps the index non-negative. For example, with 3 pages,
        // page 0 turned by -1 gives (0-1+3)%3 = 2, the last page.
        tabs->setCurrentIndex((tabs->currentIndex() + by + count) % count);
    };
    a.nextPage = action("ActionNextPage", QStringLiteral("Kitas puslapis"),
                        {QKeySequence(Qt::CTRL | Qt::Key_Tab)}, [turnPage] { turnPage(1); });
    // Qt may report Ctrl+Shift+Tab as Backtab, so both sequences are listed.
    a.previousPage = action("ActionPreviousPage", QStringLiteral("Ankstesnis puslapis"),
                            {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)},
                            [turnPage] { turnPage(-1); });
    a.undo = action("ActionUndo", QStringLiteral("Atšaukti"), {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                    [h = t.history] { h->undo(); });
    a.redo =
        action("ActionRedo", QStringLiteral("Grąžinti"),
               {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
               [h = t.history] { h->redo(); });

#ifdef VEIDORA_AUTO_PLACE
    // Unpacks the returned pair into the front page's button and its placement.
    std::tie(a.findFront, a.placeFront) = findLandmarks(w, *t.front, "ButtonAuto", new FaceSearch,
                                                        AutoPlacement::frontTexts(), t.history);
#endif
#ifdef VEIDORA_AUTO_PLACE_SIDE
    auto* profile = new ProfileSearch;
    // Called each time a search starts, so rotation or slider changes made since the last search
    // are picked up.
    profile->setTilt([page = t.side] {
        const TTrackBar* bar = page->tilt();
        return ProfileSearch::Tilt{
            page->photo()->RotationAngle(),
            veidora::facefit::TiltRange{static_cast<int>(std::ceil(bar->Min())),
                                        static_cast<int>(std::floor(bar->Max()))}};
    });
    std::tie(a.findSide, a.placeSide) =
        findLandmarks(w, *t.side, "ButtonAutoSide", profile, AutoPlacement::sideTexts(), t.history);
#endif
    return a;
}
