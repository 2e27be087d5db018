/*
 * Drives one-click landmark placement on a face page: the page's button is enabled only while a
 * photo is shown and no search runs, a click hands the photo's bitmap to a LandmarkSearch, and its
 * finished signal places the outcome as one undoable history step. Opening a new photo during a
 * search drops that search and emits done. Placement runs in a fixed order: mirror if asked, level
 * the tilt, then map every point into the page's rectangle. Afterwards it announces how many
 * points were read and how many only estimated.
 */
#include "auto_placement.hpp"

#include "controls.hpp"
#include "error_handler.hpp"
#include "face_fit.hpp"
#include "face_page.hpp"
#include "grip_history.hpp"
#include "landmark_page.hpp"
#include "landmark_set.hpp"
#include "levelling.hpp"
#include "photo.hpp"
#include "profile_fit.hpp"
#include "selection_point.hpp"

#include <QMessageBox>
#include <QPushButton>

#include <cmath>

using namespace veidora;

namespace {

// "taškas", "taškai" or "taškų", as Lithuanian counts them.
QString points(int n) {
    // Worked cases: 21 gives the first form (last 1, lastTwo 21), 8 the second, while 12, 17, 11,
    // 10 and 0 all fall through to the third form.
    const int last = n % 10, lastTwo = n % 100;
    if (last == 1 && lastTwo != 11)
        return QStringLiteral("taškas");
    if (last >= 2 && (lastTwo < 12 || lastTwo > 19))
        return QStringLiteral("taškai");
    return QStringLiteral("taškų");
}

} // namespace

// The front page has no levelling step, so its last text, the no-level message, is left empty.
AutoPlacement::Texts AutoPlacement::frontTexts() {
    return {QStringLiteral("Suranda veidą priekio nuotraukoje ir sudeda ant jo 28 taškus. Po to "
                           "patikrinkite ir pataisykite juos rankomis; Ctrl+Z grąžina taškus "
                           "atgal."),
            QStringLiteral("Ieškoma veido…"),
            QStringLiteral("Nuotraukoje veido nerasta. Perkelkite taškus rankomis."),
            QStringLiteral("NoFaceBox"),
            {}};
}

AutoPlacement::Texts AutoPlacement::sideTexts() {
    return {QStringLiteral("Suranda profilį šono nuotraukoje ir sudeda ant jo 17 taškų. Po to "
                           "patikrinkite ir pataisykite juos rankomis; Ctrl+Z grąžina taškus "
                           "atgal."),
            QStringLiteral("Ieškoma profilio…"),
            QStringLiteral("Nuotraukoje profilio nerasta. Perkelkite taškus rankomis."),
            QStringLiteral("NoProfileBox"),
            QStringLiteral("Ausies ar akies nerasta – nuotraukos pasvirimas nepakeistas.")};
}

// With 8 found and 9 estimated this gives the "Rasta 8 taškai, 9 apytiksliai" message; with 0 and
// 17 it gives the all-estimated message with points(17); with 0 and 0 it says "Rasta 0 taškų.".
QString AutoPlacement::resultText(int found, int estimated, bool mirrored) {
    QString text =
        mirrored ? QStringLiteral("Profilis žiūri į dešinę – nuotrauka apsukta. ") : QString();
    if (found == 0 && estimated > 0) // e.g. a head cut from a busy scene: nothing is sure
        return text + QStringLiteral("Visi %1 %2 apytiksliai – patikrinkite juos.")
                          .arg(estimated)
                          .arg(points(estimated));
    text += QStringLiteral("Rasta %1 %2").arg(found).arg(points(found));
    if (estimated > 0)
        text += QStringLiteral(", %1 apytiksliai – patikrinkite pažymėtus.").arg(estimated);
    else
        text += QLatin1Char('.');
    return text;
}

// Choosing a message: wanted differs from tilt only when the control's range clipped the angle.
// The tilt reached is then reported against -wanted, the face's own slope. Otherwise the message
// names a non-zero tilt, or notes a return to zero. It is empty when the tilt was zero before and
// after, so nothing is appended.
QString AutoPlacement::turnText(int tilt, int before, int wanted) {
    if (wanted != tilt)
        return QStringLiteral("Veidas pakreiptas %1°, o nuotrauką galima pasukti tik %2°.")
            .arg(-wanted)
            .arg(tilt);
    if (tilt != 0)
        return QStringLiteral("Nuotrauka pasukta %1°.").arg(tilt);
    if (before != 0)
        return QStringLiteral("Nuotrauka atsukta tiesiai.");
    return {};
}

AutoPlacement::AutoPlacement(Setup setup, QObject* parent)
    : QObject(parent), m_s(std::move(setup)) {
    // Parenting the search to this object deletes it together with this object.
    m_s.search->setParent(this);
    m_s.button->setToolTip(m_s.texts.tooltip);
    // The photo's BitmapChanged signal can only be connected once whenBuilt runs, so the button
    // stays off until then.
    m_s.button->setEnabled(false); // a page not built yet has no photo
    m_s.page->whenBuilt([this] {
        connect(m_s.page->photo(), &TImage::BitmapChanged, this, &AutoPlacement::photoChanged);
        updateButton();
    });
    // While a search runs, the tab shows a busy cursor and an activity text, and updateButton
    // keeps the button disabled.
    connect(m_s.search, &LandmarkSearch::runningChanged, this, [this](bool running) {
        if (running)
            m_s.page->tab()->setCursor(Qt::BusyCursor);
        else
            m_s.page->tab()->unsetCursor();
        m_s.page->landmarks()->setActivity(running ? m_s.texts.searching : QString());
        updateButton();
    });
    connect(m_s.search, &LandmarkSearch::finished, this, &AutoPlacement::searchFinished);
}

void AutoPlacement::updateButton() {
    m_s.button->setEnabled(m_s.page->photo()->BitmapWidth() > 0 && !m_s.search->isRunning());
}

void AutoPlacement::photoChanged() {
    if (m_s.search->isRunning()) {
        // Emitting done here releases anyone waiting on this search, because its own result will
        // later fail the cacheKey check in searchFinished.
        m_s.search->drop(); // what it finds belongs to the photo that was there before
        emit done();
    }
    // A cleared photo (width 0) does not need the module loaded.
    if (m_s.page->photo()->BitmapWidth() > 0)
        m_s.search->preload(); // so the first click need not wait
    updateButton();
}

void AutoPlacement::start() {
    TImage* photo = m_s.page->photo();
    // This repeats updateButton's conditions, so a direct call with no photo or during a search
    // does nothing.
    if (photo->BitmapWidth() == 0 || m_s.search->isRunning())
        return;
    m_s.search->start(photo->Bitmap());
}

void AutoPlacement::searchFinished(const LandmarkSearch::Outcome& outcome, const QImage& searched) {
    // The destructor emits done on every exit path, including the stale-image return and the one
    // after the modal box closes.
    struct Done {
        AutoPlacement* self;
        ~Done() { emit self->done(); }
    } done{this};
    // If the photo was replaced or mirrored after the search began, its cacheKey differs and the
    // points would land on the wrong picture, so the result is ignored.
    if (searched.cacheKey() != m_s.page->photo()->Bitmap().cacheKey())
        return;
    switch (outcome.kind) {
    case LandmarkSearch::Outcome::Found:
        place(outcome, searched.size());
        break;
    case LandmarkSearch::Outcome::NotFound: {
        // Nothing moves and no history step is recorded; the object name lets the box be found by
        // name.
        QMessageBox box(QMessageBox::Information, QStringLiteral("Rasti taškus"),
                        m_s.texts.notFound, QMessageBox::Ok, m_s.page->tab()->window());
        box.setObjectName(m_s.texts.notFoundBox);
        box.exec();
        break;
    }
    case LandmarkSearch::Outcome::Failed:
        ui::showError(m_s.page->tab()->window(), outcome.message);
        break;
    }
}

QPointF AutoPlacement::toRectangle(const FacePage& page, QSize picture, facefit::Point point,
                                   bool mirror) {
    const TImage* photo = page.photo();
    const QWidget* rectangle = page.rectangle();
    const QRect box = photo->Box();
    // The view combines the searched picture's size, the photo's box and rotation, and the
    // rectangle widget's size; imageToRectangle does the mapping, mirroring the x coordinate when
    // asked.
    const facefit::PhotoView view{
        double(picture.width()), double(picture.height()),   double(box.x()),
        double(box.y()),         double(box.width()),        double(box.height()),
        photo->RotationAngle(),  double(rectangle->width()), double(rectangle->height())};
    const facefit::Point p = facefit::imageToRectangle(point, view, mirror);
    return {p.x, p.y};
}

void AutoPlacement::place(const LandmarkSearch::Outcome& outcome, QSize picture) {
    // Mirrored exactly as the page's own button does it, so the measurements see a profile
    // facing left; the points were found on the picture as it was.
    const bool mirror = outcome.mirror && m_s.page->mirrorButton();
    if (mirror)
        m_s.page->mirrorButton()->click();
    LandmarkSet* set = m_s.page->landmarkSet();
    int found = 0, estimated = 0;
    QString turned;
    // The tilt control is passed along with the set, so a single undo restores both the grips and
    // the tilt.
    m_s.history->record(
        QStringLiteral("Rasti taškus"), {set},
        [&] {
            // Levelled first: the grips go onto the picture as it is then shown.
            turned = level(outcome, mirror);
            // Points beyond either size are left alone, and a point with no found entry counts as
            // estimated.
            for (std::size_t i = 0; i < set->size() && i < outcome.points.size(); ++i) {
                set->setPosition(i, toRectangle(*m_s.page, picture, outcome.points[i], mirror));
                const bool read = i < outcome.found.size() && outcome.found[i];
                set->setEstimated(i, !read);
                ++(read ? found : estimated);
            }
        },
        m_s.page->tilt());
    m_s.page->rectangle()->update();
    QString text = resultText(found, estimated, mirror);
    if (!turned.isEmpty())
        text += QLatin1Char(' ') + turned;
    m_s.page->landmarks()->announce(text);
}

QString AutoPlacement::level(const LandmarkSearch::Outcome& outcome, bool mirrored) {
    // There are three outcomes: no levelling gives no text, levelling with no slope found gives
    // the noLevel notice, and otherwise the tilt control is moved.
    if (!outcome.levels)
        return {};
    if (!outcome.slope)
        return m_s.texts.noLevel;
    TTrackBar* tilt = m_s.page->tilt();
    // A mirrored picture slopes the other way.
    const double slope = mirrored ? -*outcome.slope : *outcome.slope;
    // The range is trimmed to whole degrees inside the control's limits; in the side test a slope
    // of 3 gives a tilt of -3, and -3 once mirrored gives 3.
    const facefit::Levelling l = facefit::levellingTilt(
        slope, static_cast<int>(std::ceil(tilt->Min())), static_cast<int>(std::floor(tilt->Max())));
    const int before = static_cast<int>(std::trunc(tilt->Value()));
    tilt->setValue(l.tilt); // as the user's hand would: the figure and the photo follow
    // When the range clipped the tilt, wanted is the unclipped angle, so turnText reports the
    // shortfall.
    return turnText(l.tilt, before, l.limited ? static_cast<int>(std::lround(-slope)) : l.tilt);
}
