#pragma once

#include "landmark_search.hpp"
#include "level_profile.hpp"

#include <QStringList>

#include <functional>
#include <optional>

// Looks for the head's profile on the side photo and places the 17 side landmarks along its
// outline; those the outline does not give are estimated from the sample profile. A face that
// looks right is found as well: the outcome then asks for the photo to be mirrored.
class ProfileSearch : public LandmarkSearch {
    Q_OBJECT
public:
    explicit ProfileSearch(QObject* parent = nullptr);

    // Where the finder's module is looked for, in order (see ProfileFinderLibrary).
    void setModuleCandidates(const QStringList& paths) { m_modules = paths; }
    QStringList moduleCandidates() const { return m_modules; }
    // How the page shows its photo turned, read as each search starts.
    struct Tilt {
        double shown = 0; // degrees clockwise: the brow's front is read as the photo is shown
        // The page's tilt range: the search levels the profile within it. None: no levelling.
        std::optional<veidora::facefit::TiltRange> range;
    };
    // Unset: not turned, not levelled.
    void setTilt(std::function<Tilt()> tilt) { m_tilt = std::move(tilt); }

    Job job() const override;
    // Loads the module, and OpenCV with it, in the background.
    void preload() override;

    // One search, as job() runs it; never throws.
    static Outcome search(const QStringList& modules, const QImage& picture,
                          const Tilt& tilt) noexcept;
    static Outcome search(const QStringList& modules, const QImage& picture) noexcept {
        return search(modules, picture, Tilt{});
    }

    static QString moduleErrorText(const QString& module, const QString& why);

private:
    QStringList m_modules;
    std::function<Tilt()> m_tilt;
};
