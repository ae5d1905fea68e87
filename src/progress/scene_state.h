#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/job_observer.h"

namespace tavio {

inline constexpr int kDriveObjects = 26;
inline constexpr int kPictureSlots = 2;
inline constexpr int kHistogramBins = 64;
inline constexpr int kScenePictureSide = 128;
inline constexpr int kCaptionFrames = 30;

struct Vec3 {
    double x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};

struct SceneCamera {
    Vec3 eye, centre;
    Vec3 target_eye, target_centre;
    double aspect = 1;
    double fov = 40;  // vertical, degrees
    double near_plane = 0.1;
    double far_plane = 100;
    double eye_easing = 0.1;
    double centre_easing = 0.15;

    // One frame of easing toward the targets.
    void Ease();
};

enum DriveState : int {
    kDriveHidden = 0,
    kDriveArriving = 1,
    kDriveLeaving = 2,
    kDriveResting = 3
};

struct DriveObject {
    Vec3 position, target;
    std::string capacity;
    char32_t letter = 0;
    // Set by the job (SetLamp) and faded by the frames.
    double lamp = 1.0;
    int state = kDriveHidden;

    // One frame: the lamp fades, an arriving or leaving object eases toward its target.
    void Update();
};

// The colour of a drive's lamp plate for a lamp value in a given frame: a lamp above 1 blinks
// red (dimming over 16 frames, dark for 4), any other value is grey.
std::array<double, 3> LampPlateColour(double lamp, std::uint32_t frame);

using Histogram = std::array<std::int16_t, kHistogramBins>;

// What the scene takes over from one picture: the per-pixel work already done.
struct PictureHandOver {
    Histogram histogram{};
    std::vector<std::uint8_t> pixels;  // 128 x 128 RGB, bottom row first (as a texture wants)
    double aspect = 1;
    std::int64_t shot_time = 0;
};

// Builds the hand-over from a 128 x 128 picture (rows top to bottom); nothing for a picture of
// another size.
std::unique_ptr<PictureHandOver> MakePictureHandOver(const ScenePicture& picture);

struct PictureSlot {
    bool visible = false;
    double aspect = 1;
    std::uint32_t texture = 0;  // set by the renderer
    Histogram histogram{};
    Vec3 position{5, 0, 0}, target{5, 0, 0};
    double turn = 0;  // degrees about the vertical axis
    // Pixels taken over in a frame that the renderer has not uploaded yet.
    std::vector<std::uint8_t> upload;
};

// One point of the clock's trail: the second it stands for and the colour's alpha before it.
struct TrailPoint {
    int second = 0;
    double alpha = 0;
};

// What the clock panel shows in a frame.
struct ClockFace {
    int hour = -1;  // 0..11, -1 when the time cannot be converted
    int minute = -1;
    int second = -1;
    std::string date;  // "yy.mm.dd"
    bool trail = false;
    std::vector<TrailPoint> trail_points;

    double HourAngle() const;  // degrees about z, as the hands are turned
    double MinuteAngle() const;
    double SecondAngle() const;
};

// Where the scene asks the system for what it shows; tests replace these.
struct SceneSystem {
    // Drive letter ('A'..'Z') of a source-list item, 0 for none.
    std::function<char(const std::string&)> letter_of;
    // Capacity text of the drive with letter index 0..25.
    std::function<std::string(int)> capacity_of;
    // The current time, seconds since 1970.
    std::function<std::int64_t()> now;
    // A uniform number from 0 to 1.
    std::function<double()> random;

    static SceneSystem Real();
};

// What a frame shows, as the renderer reads it: two states with equal looks draw the same
// picture, so a frame whose look equals the last one drawn need not be drawn.
struct SceneLook {
    std::vector<double> numbers;
    std::string texts;
    bool operator==(const SceneLook&) const = default;
};

// The state of the 3D progress scene, apart from its drawing: cameras, drive objects, caption,
// picture slots and clock. It lives on the window's thread, which advances it once per frame;
// what the job shows (lamps, pictures, captions) is taken over by the next frame.
class SceneState {
public:
    explicit SceneState(SceneSystem system = SceneSystem::Real());
    virtual ~SceneState();
    SceneState(const SceneState&) = delete;
    SceneState& operator=(const SceneState&) = delete;

    // Set-up: the viewport's aspect for both cameras; the camera looks at (5, 0, 0).
    void Init(double aspect);
    // The viewport's aspect (width / height) for both cameras and the clock panel.
    void SetAspect(double aspect);

    void SetSources(const std::string& list);
    void AimAtSources(const std::string& list);
    // Everything a frame changes, in the frame's order; the renderer then draws the result.
    void Advance();
    // What the renderer would draw now. Only what is visible counts: the circling light only
    // while a drive sign or a caption shows, a lamp's value only as its plate's colour, the
    // clock only while its panel is up.
    SceneLook Look() const;

    // Shown from the next frame on; a text not yet taken over is replaced whole.
    void ShowCaption(const std::string& text);
    void SetLamp(int index, double value);
    // The per-pixel work is done at once; the next frame takes the picture over.
    void AddPicture(const ScenePicture& picture);
    void AddPicture(std::unique_ptr<PictureHandOver> handover);
    void SetSceneActive(bool active) { m_sceneActive = active; }
    void SetFlyingPictures(bool on) { m_flyingPictures = on; }
    void SetClockLive(bool live) { m_clockLive = live; }

    // ---- what the renderer reads ----
    bool SceneActive() const { return m_sceneActive; }
    bool FlyingPictures() const { return m_flyingPictures; }
    bool ClockLive() const { return m_clockLive; }
    const SceneCamera& Camera() const { return m_camera; }
    const SceneCamera& CaptionCamera() const { return m_captionCamera; }
    const DriveObject& Drive(int index) const { return m_drives[index]; }
    PictureSlot& Slot(int index) { return m_slots[index]; }
    const PictureSlot& Slot(int index) const { return m_slots[index]; }
    double ViewportAspect() const { return m_viewportAspect; }
    double LightAngle() const { return m_lightAngle; }
    // The frame counter as the last frame drew it (lamps blink by it).
    std::uint32_t DrawnFrame() const { return m_drawnFrame; }
    bool CaptionOn() const { return m_captionOn; }
    // The last frame shows the caption (also the frame that switched it off).
    bool CaptionDrawn() const { return m_captionDrawn; }
    int CaptionFramesLeft() const { return m_captionFrames; }
    const std::string& Caption() const { return m_caption; }
    double CaptionAlpha() const;
    double PanelHeight() const { return m_panelHeight; }
    bool ClockShown() const { return m_panelHeight > -5; }
    const ClockFace& Clock() const { return m_clockFace; }
    std::int64_t ClockTarget() const { return m_clockTarget; }
    std::int64_t ClockShownTime() const { return m_clockShown; }
    const std::string& Sources() const { return m_sources; }

    // x of character k of a caption: one unit apart, starting at minus half the length.
    static double CaptionCharacterX(size_t k, size_t length);
    // "yy.mm.dd" of a time, "00.00.00" when it cannot be converted.
    static std::string DateText(std::int64_t time);

private:
    void ApplyPendingCaption();
    void TakePictures();
    void AdvanceClock();
    ClockFace MakeClockFace(std::int64_t t, bool trail);
    double RandomBetween(double a, double b) { return a + (b - a) * m_system.random(); }

    SceneSystem m_system;
    std::string m_sources;
    std::vector<char> m_sourceLetters;  // letters of m_sources's items, taken when it was set
    std::array<DriveObject, kDriveObjects> m_drives;
    SceneCamera m_camera;
    std::array<PictureSlot, kPictureSlots> m_slots;
    bool m_sceneActive = false;
    std::array<std::unique_ptr<PictureHandOver>, kPictureSlots> m_pending;
    std::uint32_t m_slotCounter = 0;
    bool m_flyingPictures = true;
    double m_viewportAspect = 1;

    std::int64_t m_clockTarget = 0;
    std::int64_t m_clockShown = 0;
    bool m_clockLive = true;
    double m_panelHeight = -50;
    double m_panelTarget = -50;
    ClockFace m_clockFace;
    std::int64_t m_clockPreviousTime = 0;  // 0: none yet
    int m_clockPreviousSecond = 0;

    std::optional<std::string> m_pendingCaption;
    bool m_captionOn = false;
    bool m_captionDrawn = false;
    SceneCamera m_captionCamera;
    std::string m_caption;
    int m_captionFrames = 0;

    double m_lightAngle = 0;
    double m_flightAngle = 0;
    std::uint32_t m_frameCounter = 0;
    std::uint32_t m_drawnFrame = 0;
    std::uint32_t m_picturesTaken = 0;  // new textures for the renderer
};

}  // namespace tavio
