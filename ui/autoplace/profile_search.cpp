/*
 * Runs the side-profile search. It loads a native finder module from a list of candidate paths and
 * has it cut a silhouette from an RGB copy of the picture. It then analyses or levels that outline
 * against the side defaults to produce an Outcome. job() captures the module list and the current
 * tilt on the caller's thread into a closure that a worker thread runs. preload loads the module
 * ahead of time in the thread pool and discards any error; the later search reports it instead.
 */
#include "profile_search.hpp"

#include "module_library.hpp"
#include "profile_finder_library.hpp"
#include "sample_defaults.hpp"
#include "side_landmarks.hpp"

#include <QtConcurrent>

#include <algorithm>

namespace {

QString failedText(const QString& why) {
    return QStringLiteral("Profilio paieška nepavyko: %1").arg(why);
}

QString errorText(veidora::facefit::SilhouetteError error) {
    using veidora::facefit::SilhouetteError;
    switch (error) {
    case SilhouetteError::BadPicture:
        return QStringLiteral("nuotraukos taškų nepavyko perskaityti.");
    case SilhouetteError::OutOfMemory:
        return QStringLiteral("kompiuteriui pritrūko atminties.");
    case SilhouetteError::LibraryFailure:
    // LibraryFailure and None both fall through to the generic library message below.
    case SilhouetteError::None:
        break;
    }
    return QStringLiteral("vaizdų apdorojimo biblioteka (OpenCV) grąžino klaidą.");
}

} // namespace

ProfileSearch::ProfileSearch(QObject* parent)
    : LandmarkSearch(parent), m_modules(ProfileFinderLibrary::candidates()) {}

QString ProfileSearch::moduleErrorText(const QString& module, const QString& why) {
    // Both %3 placeholders receive the package name from a single arg call.
    return QStringLiteral("Nepavyko įkelti profilio paieškos modulio „%1“ (%2). Jį įdiegia "
                          "Debian paketas „%3“ (komanda: apt-get install --reinstall %3).")
        .arg(module, why, QLatin1String(ModuleLibrary::kPackage));
}

LandmarkSearch::Job ProfileSearch::job() const {
    // Without a tilt provider the default Tilt has no range, so the search analyses the outline
    // without levelling.
    const Tilt tilt = m_tilt ? m_tilt() : Tilt{}; // on this thread, before the worker starts
    return [modules = m_modules, tilt](const QImage& picture) {
        return search(modules, picture, tilt);
    };
}

void ProfileSearch::preload() {
    // Window tests that open side photos for other reasons keep OpenCV out of the process.
    static const bool off = qEnvironmentVariableIsSet("VEIDORA_NO_MODEL_PRELOAD");
    if (off)
        return;
    // A module that cannot be loaded is reported when a search needs it.
    (void)QtConcurrent::run([modules = m_modules]() noexcept {
        // The lambda is noexcept, so an exception escaping it would terminate the process; any
        // load error is therefore swallowed here.
        try {
            ProfileFinderLibrary::load(modules);
        } catch (...) {
        }
    });
}

LandmarkSearch::Outcome ProfileSearch::search(const QStringList& modules, const QImage& picture,
                                              const Tilt& tilt) noexcept {
    using namespace veidora::facefit;
    return safely(
        [&] {
            Outcome out;
            const ModuleLibrary::Loaded module = ProfileFinderLibrary::load(modules);
            const ProfileFinderEntry* entry = ProfileFinderLibrary::entry(module);
            if (!entry) {
                out.kind = Outcome::Failed;
                // An empty candidate list names an empty module in the message.
                out.message = moduleErrorText(modules.value(0), module.error);
                return out;
            }
            // Converting to RGB888 matches the view's 3 bytes per pixel; bytesPerLine is passed
            // because rows may be padded.
            const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
            const ColourView view{rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine(),
                                  3};
            // The module only cuts the silhouette; the walk along it runs here.
            SilhouetteError error = SilhouetteError::None;
            const std::optional<Outline> outline = entry->findSilhouette(view, &error);
            if (error != SilhouetteError::None) {
                out.kind = Outcome::Failed;
                out.message = failedText(errorText(error));
                return out;
            }
            // With no outline and no error, the outcome is returned as constructed, with no
            // points.
            if (!outline)
                return out;
            ProfileResult r;
            // When a range is given, levelProfile also reports the slope that AutoPlacement::level
            // uses to turn the photo; otherwise the outline is read at the tilt as shown.
            if (tilt.range) {
                const LevelledProfile l =
                    levelProfile(*outline, view, sideDefaults(), tilt.shown, *tilt.range);
                r = l.profile;
                out.levels = true;
                out.slope = l.slope;
            } else {
                r = analyseProfile(*outline, &view, sideDefaults(), tilt.shown);
            }
            if (r.found) {
                out.kind = Outcome::Found;
                out.points.assign(r.points.begin(), r.points.end());
                out.found.assign(r.measured.begin(), r.measured.end());
                // Only a face turned right asks for mirroring.
                out.mirror = r.facing == Facing::Right;
            }
            return out;
        },
        failedText);
}
