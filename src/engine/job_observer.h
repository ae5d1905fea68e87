#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reason.h"

namespace tavio {

// A picture handed from the worker to a front end: a copy owned by the receiver, 24-bit RGB,
// rows top to bottom without padding.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3 bytes

    bool IsValid() const {
        return width > 0 && height > 0 && rgb.size() == static_cast<size_t>(width) * height * 3;
    }
};

// One entry the job adds below the visible bottom of the thumbnail strip.
struct StripEntry {
    enum class Kind {
        kSkip,       // fill 0x408040, "SKIP:" + the target's file name
        kFile,       // a copied picture or video that is not a JPEG: fill 0x804040, its name
        kPicture,    // a copied JPEG: the picture (already resampled to the strip width)
        kLoadError,  // a copied JPEG that does not load: "JPEG LOAD ERROR", nothing taken
    };
    Kind kind = Kind::kFile;
    std::string text;    // what is written at (1, top) of the entry
    int height = 0;      // pixels the strip has to scroll for this entry
    RgbPicture picture;  // kPicture only, drawn stretched to strip width x height
    std::string target;  // the copy's full path (empty for kLoadError)
};

// A picture for the 3D scene: 128 x 128, with the aspect of the original and its shooting time.
struct ScenePicture {
    RgbPicture picture;
    double aspect = 1.0;
    int64_t shot_time = 0;
};

// One row of the plan shown for confirmation and printed by --plan.
struct PlanRow {
    std::string src_dir;
    std::string src_name;
    std::string dst_dir;
    std::string dst_name;
};

// Where the copy loop stands as it starts copying one file (the figures of its status text).
struct FileProgress {
    int index = 0;  // from 0
    int count = 0;
    double copied_bytes = 0;
    double total_bytes = 0;
    std::int64_t elapsed = 0;     // seconds since the copy phase began
    std::int64_t remaining = -1;  // estimated seconds left, -1 while unknown
    std::string source;
    std::string target;
};

// The step of a job that failed.
enum class FailureStep {
    kCopy,              // the copy into the first output folder
    kFurtherCopy,       // a copy into output folders 2 to 16
    kDeletion,          // deleting the original after its copies
    kRotation,          // turning a copy upright
    kThumbnail,         // writing a thumbnail
    kFolderCreation,    // creating a target folder
    kUnreadableSource,  // a source folder that cannot be read
    kMissingSource,     // a source folder that does not exist
    kExport,            // the viewer's export file
    kVerification,      // a copy read back from the disk did not match; its original was kept
    kHistory,           // the import history could not be used; the job went on without it
    kNotReplaced,       // overwrite mode kept the only copy of another photo at the target
};

// One failure of a job: what failed, on which path, and the reason (the system's error text,
// or why Tavio refused). `error` is the system's error number, 0 for a refusal of Tavio's own.
// A failure about one photo also names its source on the card: `path` is then its copy (the
// target), or the original itself where no copy is concerned.
struct JobFailure {
    FailureStep step = FailureStep::kCopy;
    std::string path;
    std::string reason;  // in English: `why` said so
    int error = 0;
    std::string source = {};  // empty when no photo of the card is concerned
    Reason why = {};          // the reason as words of the text table, for a front end's language
};

// The own text (resources/own_texts.h) that names a failed step.
int StepTextId(FailureStep step);

// The paths a failure names: "source -> path", or the path alone.
std::string FailurePaths(const JobFailure& failure);

// What went wrong, in a few English words ("copy failed", "original not deleted" ...), for
// lines and logs.
const char* FailureStepName(FailureStep step);

enum class MessageIcon { kError, kWarning, kInformation };

// How the copy job talks to its front end (the window, the terminal, a test's recording).
// Every call comes from the worker thread and carries values, never pointers into the job's
// state. Calls that act on the user interface are carried out on its thread; ShowMessage and
// Confirm block the worker until the user answered, the other calls need not wait.
class JobObserver {
public:
    virtual ~JobObserver() = default;

    // Status text 1006 and count text 1040.
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetCountText(const std::string& text) = 0;

    // The copy of one file begins; its status text follows at once. Front ends that draw their
    // own progress (a terminal's bar) take the figures from here.
    virtual void OnFileStarted(const FileProgress& progress) { (void)progress; }

    // The remaining-files counter (m_remaining), drawn at once.
    virtual void SetRemaining(int remaining) = 0;

    // The hidden progress bar 1000: range 0..range (already taken modulo 65536) and position.
    virtual void SetProgressRange(int range) { (void)range; }
    virtual void SetProgressPosition(int position) { (void)position; }

    // The percentage bar's target (m_gaugeTarget, 0..100) and the restart of its pulse
    // (m_barPhase := 0). DrawGauge draws and shows the bar at once.
    virtual void SetGaugeTarget(double percent) = 0;
    virtual void ResetBarPhase() {}
    virtual void DrawGauge() {}

    // Job state: m_running, the enabling of the controls by it (UpdateControlStates) and the
    // scene's m_sceneActive.
    virtual void SetRunning(bool running) = 0;
    virtual void UpdateControlStates() {}
    virtual void SetSceneActive(bool active) { (void)active; }

    // The thumbnail strip (its client width is JobContext::strip_width). ShowStrip shows its
    // surface; AddStripEntry draws one entry below the visible bottom; EndStrip scrolls the last
    // entry and draws the end picture.
    virtual void ShowStrip() {}
    virtual void AddStripEntry(const StripEntry& entry) { (void)entry; }
    virtual void EndStrip() {}

    // Drive lamps: index 0..25 for drive letters A..Z; 2 working, 1 done (fades), 0 failed.
    virtual void SetLamp(int index, int value) {
        (void)index;
        (void)value;
    }
    // A flying picture for the scene (only when JobContext::wants_scene_pictures and
    // m_glPicture are set).
    virtual void AddScenePicture(const ScenePicture& picture) { (void)picture; }
    // "CANCELED" or "FINISHED" over the scene.
    virtual void ShowCaption(const std::string& caption) { (void)caption; }

    // The confirmation of the plan. The job sets JobContext::confirm_answer to -1, then
    // ShowPlan fills and shows the plan (it may block until the user answered); the job then
    // polls the answer every 100 ms (-1 waiting, 0 stop, 1 continue) and the cancel flag, and
    // finally calls HidePlan.
    virtual void ShowPlan(const std::vector<PlanRow>& plan) = 0;
    virtual void HidePlan() {}

    // Something the job could not do, as it happens: the file or folder, the step and why.
    // The job goes on with the next file (a failed source folder: with the next folder).
    virtual void ReportFailure(const JobFailure& failure) { (void)failure; }

    // A message box captioned "Tavio" with an OK button; returns when it was dismissed.
    virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;

    // The job's final message in a box (a summary or the cancel). A front end may add what it
    // was told through ReportFailure; by default it is a plain message box.
    virtual void ShowFinalMessage(const std::string& text, MessageIcon icon) {
        ShowMessage(text, icon);
    }

    // Instead of a message box: the final message flashes `times` times in the status text.
    virtual void Blink(const std::string& message, int times) = 0;

    // After an ejection in automatic mode: detect the cards again and show their list.
    virtual void RefreshCards() {}

    // The user asked for the program to end after the job (the window starts timer 105).
    virtual void RequestAutoQuit() {}
};

// The blinking as the window does it on its status text: `times` times an empty text, 70 ms,
// the message, 500 ms. Front ends that blink call this from their Blink.
void BlinkStatusText(JobObserver& observer, const std::string& message, int times);

}  // namespace tavio
