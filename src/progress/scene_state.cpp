#include "progress/scene_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <numbers>
#include <random>

#include "naming/lists.h"
#include "platform/local_time.h"
#include "sources/drive_capacity.h"
#include "sources/zuv_drive.h"

namespace tavio {

namespace {

void EaseToward(Vec3& v, const Vec3& target, double factor) {
    v.x += (target.x - v.x) * factor;
    v.y += (target.y - v.y) * factor;
    v.z += (target.z - v.z) * factor;
}

double Distance(const Vec3& a, const Vec3& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

int LetterIndex(char letter) {
    return letter >= 'A' && letter <= 'Z' ? letter - 'A' : -1;
}

// Letters of a source list's non-empty items (0 for an item without a drive).
std::vector<char> LettersOf(const std::string& list, const SceneSystem& system) {
    std::vector<char> letters;
    for (const auto& item : SplitList(list, ','))
        if (!item.empty()) letters.push_back(system.letter_of(item));
    return letters;
}

// Where the camera stands to frame drives lo..hi: eye (c, 0, d), centre (c, 0, 0).
struct Framing {
    int c = 0;
    int d = 0;
};

bool FrameLetters(const std::vector<char>& letters, Framing& framing) {
    int lo = 30, hi = -1;
    for (char letter : letters) {
        const int i = LetterIndex(letter);
        if (i < 0) continue;
        lo = std::min(lo, i);
        hi = std::max(hi, i);
    }
    if (hi == -1) return false;
    const int span = std::abs(hi - lo);
    framing.d = span > 7 ? span / 2 : 3;
    framing.c = static_cast<int>((lo + hi) * 0.5);
    return true;
}

bool Contains(const std::vector<char>& letters, char letter) {
    return std::find(letters.begin(), letters.end(), letter) != letters.end();
}

}  // namespace

void SceneCamera::Ease() {
    EaseToward(eye, target_eye, eye_easing);
    EaseToward(centre, target_centre, centre_easing);
}

void DriveObject::Update() {
    if (lamp > 0 && lamp <= 1) lamp -= 0.05;
    if (state != kDriveArriving && state != kDriveLeaving) return;
    EaseToward(position, target, state == kDriveArriving ? 0.1 : 0.005);
    if (Distance(position, target) < 0.1) {
        state = state == kDriveArriving ? kDriveResting : kDriveHidden;
        position = target;
    }
}

std::array<double, 3> LampPlateColour(double lamp, std::uint32_t frame) {
    if (lamp <= 1) return {0.3, 0.3, 0.3};
    const std::uint32_t k = frame % 20;
    if (k < 4) return {0.2, 0.2, 0.2};
    return {1 - k / 40.0, 0.3, 0.3};
}

std::unique_ptr<PictureHandOver> MakePictureHandOver(const ScenePicture& picture) {
    const RgbPicture& p = picture.picture;
    if (!p.IsValid() || p.width != kScenePictureSide || p.height != kScenePictureSide)
        return nullptr;
    auto handover = std::make_unique<PictureHandOver>();
    handover->pixels.resize(size_t(p.width) * p.height * 3);
    for (int y = 0; y < p.height; ++y) {
        // Row 0 of the texture is the picture's bottom row.
        const std::uint8_t* src = p.rgb.data() + size_t(p.height - 1 - y) * p.width * 3;
        std::uint8_t* dst = handover->pixels.data() + size_t(y) * p.width * 3;
        std::copy(src, src + size_t(p.width) * 3, dst);
        for (int x = 0; x < p.width; ++x, src += 3)
            ++handover->histogram[(src[0] + src[1] + src[2]) / 12];
    }
    handover->aspect = picture.aspect;
    handover->shot_time = picture.shot_time;
    return handover;
}

double ClockFace::HourAngle() const {
    return -((hour + minute / 60.0 + second / 3600.0) / 12.0) * 360.0;
}
double ClockFace::MinuteAngle() const {
    return -((minute + second / 60.0) / 60.0) * 360.0;
}
double ClockFace::SecondAngle() const {
    return -(second / 60.0) * 360.0;
}

SceneSystem SceneSystem::Real() {
    auto engine = std::make_shared<std::minstd_rand>(static_cast<unsigned>(CurrentTime()));
    return {
        [](const std::string& item) { return DriveLetterOf(item); },
        [](int index) {
            std::string text;
            FormatDriveCapacity(index, text);
            return text;
        },
        [] { return CurrentTime(); },
        [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); },
    };
}

SceneState::SceneState(SceneSystem system) : m_system(std::move(system)) {
    m_clockTarget = m_clockShown = m_system.now();
}

SceneState::~SceneState() = default;

void SceneState::Init(double aspect) {
    SetAspect(aspect);
    m_camera.eye = m_camera.target_eye = {5, 0, 3};
    m_camera.centre = m_camera.target_centre = {5, 0, 0};
}

void SceneState::SetAspect(double aspect) {
    m_viewportAspect = aspect;
    m_camera.aspect = aspect;
    m_captionCamera.aspect = aspect;
}

void SceneState::SetSources(const std::string& list) {
    // Paths are case-sensitive here, so the list is compared as it stands.
    if (list == m_sources) return;
    // The old items' letters are the ones taken when they were set: a card that was just
    // pulled no longer answers its letter.
    const std::vector<char> old_letters = m_sourceLetters;
    const std::vector<char> new_letters = LettersOf(list, m_system);
    for (char letter : new_letters) {
        const int i = LetterIndex(letter);
        if (i < 0 || Contains(old_letters, letter)) continue;
        DriveObject& d = m_drives[i];
        d.capacity = m_system.capacity_of(i);
        d.letter = static_cast<char32_t>(letter);
        d.position = {double(i), -5, 0};
        d.target = {double(i), 0, 0};
        d.state = kDriveArriving;
    }
    for (char letter : old_letters) {
        const int i = LetterIndex(letter);
        if (i < 0 || Contains(new_letters, letter)) continue;
        m_drives[i].target = {double(i), -10, 0};
        m_drives[i].state = kDriveLeaving;
    }
    std::vector<char> both = old_letters;
    both.insert(both.end(), new_letters.begin(), new_letters.end());
    Framing f;
    if (FrameLetters(both, f)) {
        m_camera.target_eye = {double(f.c), 0, double(f.d)};
        m_camera.target_centre = {double(f.c), 0, 0};
    }
    m_sources = list;
    m_sourceLetters = new_letters;
}

void SceneState::AimAtSources(const std::string& list) {
    Framing f;
    if (!FrameLetters(LettersOf(list, m_system), f)) return;
    const double r1 = m_system.random();
    const double r2 = m_system.random();
    m_camera.target_eye = {f.c + 2 - 4 * r2, 0, f.d + 2 - 4 * r1};
    m_camera.target_centre = {double(f.c), 0, 0};
}

void SceneState::ShowCaption(const std::string& text) {
    m_pendingCaption = text;
}

void SceneState::SetLamp(int index, double value) {
    if (index < 0 || index >= kDriveObjects) return;
    m_drives[index].lamp = value;
}

void SceneState::AddPicture(const ScenePicture& picture) {
    AddPicture(MakePictureHandOver(picture));
}

void SceneState::AddPicture(std::unique_ptr<PictureHandOver> handover) {
    if (!handover) return;
    // The slots take turns; a picture the frames have not taken yet is replaced.
    m_pending[m_slotCounter++ % kPictureSlots] = std::move(handover);
}

double SceneState::CaptionAlpha() const {
    return std::min(1.0, static_cast<double>(m_captionFrames) / kCaptionFrames * 2);
}

double SceneState::CaptionCharacterX(size_t k, size_t length) {
    return static_cast<double>(k) - static_cast<double>(length) / 2;
}

std::string SceneState::DateText(std::int64_t time) {
    int year = 0, month = 0, day = 0;
    if (auto local = ToLocalTime(time)) {
        year = local->year % 100;
        month = local->month;
        day = local->day;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%02d", year, month, day);
    return text;
}

void SceneState::ApplyPendingCaption() {
    if (!m_pendingCaption) return;
    m_captionFrames = kCaptionFrames;
    m_caption = std::move(*m_pendingCaption);
    m_pendingCaption.reset();
    m_captionOn = true;
    m_captionCamera.target_eye = {0, 0, 4};
    m_captionCamera.target_centre = {0, 0, 0};
    m_captionCamera.eye = {-0.99, 0.127, 0.5799};
    m_captionCamera.centre = {0.617, 0.17, 1.4396};
}

void SceneState::Advance() {
    ApplyPendingCaption();
    m_lightAngle += 0.01;
    m_camera.Ease();
    for (auto& drive : m_drives)
        drive.Update();
    if (m_flyingPictures) TakePictures();
    AdvanceClock();
    m_captionDrawn = m_captionOn;
    if (m_captionOn) {
        if (--m_captionFrames <= 0) m_captionOn = false;  // this frame still shows it
        m_captionCamera.Ease();
    }
    m_drawnFrame = m_frameCounter++;
}

SceneLook SceneState::Look() const {
    SceneLook look;
    std::vector<double>& n = look.numbers;
    const auto add = [&n](std::initializer_list<double> values) {
        n.insert(n.end(), values.begin(), values.end());
    };
    const auto addCamera = [&add](const SceneCamera& c) {
        add({c.eye.x, c.eye.y, c.eye.z, c.centre.x, c.centre.y, c.centre.z, c.aspect, c.fov,
             c.near_plane, c.far_plane});
    };
    add({double(m_sceneActive), double(m_flyingPictures), m_viewportAspect});
    addCamera(m_camera);
    bool lit = m_captionDrawn;
    for (int i = 0; i < kDriveObjects; ++i) {
        const DriveObject& d = m_drives[i];
        if (d.state == kDriveHidden) continue;
        lit = true;
        const auto plate = LampPlateColour(d.lamp, m_drawnFrame);
        add({double(i), d.position.x, d.position.y, d.position.z, double(d.letter), plate[0],
             plate[1], plate[2]});
        look.texts += d.capacity;
        look.texts += '\0';
    }
    if (lit) add({m_lightAngle});
    if (m_flyingPictures) {
        add({double(m_picturesTaken)});
        for (const PictureSlot& slot : m_slots) {
            add({double(slot.visible)});
            if (!slot.visible) continue;
            add({slot.position.x, slot.position.y, slot.position.z, slot.turn, slot.aspect});
            n.insert(n.end(), slot.histogram.begin(), slot.histogram.end());
        }
    }
    if (ClockShown()) {
        const ClockFace& f = m_clockFace;
        add({m_panelHeight, double(f.hour), double(f.minute), double(f.second), double(f.trail)});
        for (const TrailPoint& point : f.trail_points)
            add({double(point.second), point.alpha});
        look.texts += f.date;
        look.texts += '\0';
    }
    if (m_captionDrawn) {
        addCamera(m_captionCamera);
        add({CaptionAlpha()});
        look.texts += m_caption;
    }
    return look;
}

void SceneState::TakePictures() {
    for (int s = 0; s < kPictureSlots; ++s) {
        PictureSlot& slot = m_slots[s];
        const std::unique_ptr<PictureHandOver> handover = std::move(m_pending[s]);
        if (handover) {
            ++m_picturesTaken;
            m_clockLive = false;
            slot.histogram = handover->histogram;
            slot.aspect = handover->aspect;
            slot.upload = std::move(handover->pixels);
            slot.visible = true;
            const double theta = m_flightAngle + RandomBetween(0.9, 1.2);
            m_flightAngle = theta;
            const double h = RandomBetween(5, 10);
            const double m = RandomBetween(0, 1.3);
            slot.position = {m * 6.3 * std::cos(theta), RandomBetween(-3, 3) + h,
                             m * 6.3 * std::sin(theta)};
            slot.target = {6.3 * std::cos(theta), h, 6.3 * std::sin(theta)};
            slot.turn = 270 - theta * 180 / std::numbers::pi;
            m_camera.target_eye = {4.2 * std::cos(theta), h, 4.2 * std::sin(theta)};
            m_camera.target_centre = slot.target;
            m_clockTarget = handover->shot_time;
        }
        if (slot.visible) EaseToward(slot.position, slot.target, 0.1);
    }
}

void SceneState::AdvanceClock() {
    m_panelTarget = (m_sceneActive && m_flyingPictures) ? 0 : -6;
    m_panelHeight += (m_panelTarget - m_panelHeight) * 0.15;
    if (ClockShown()) {
        if (m_clockLive) {
            const std::int64_t t = m_system.now();
            m_clockFace = MakeClockFace(t, false);
            m_clockTarget = m_clockShown = t;
        } else {
            m_clockFace = MakeClockFace(m_clockShown, true);
        }
    }
    if (m_clockTarget != m_clockShown) {
        const double step = static_cast<double>(m_clockTarget - m_clockShown) * 0.6;
        if (std::fabs(step) < 1)
            m_clockShown = m_clockTarget;
        else
            m_clockShown += static_cast<std::int64_t>(step);
    }
}

ClockFace SceneState::MakeClockFace(std::int64_t t, bool trail) {
    ClockFace face;
    if (auto local = ToLocalTime(t)) {
        face.hour = local->hour % 12;
        face.minute = local->minute;
        face.second = local->second;
    }
    if (m_clockPreviousTime == 0) {
        m_clockPreviousTime = t;
        m_clockPreviousSecond = face.second;
    }
    face.date = DateText(t);
    face.trail = trail;
    if (trail) {
        // The seconds the hand swept since the last frame; alpha grows toward the newer end
        // and is 1 at the last point.
        const int prev = m_clockPreviousSecond;
        auto alpha = [](int from_start, int to_end) {
            return to_end <= 0 ? 1.0 : std::min(1.0, double(from_start) / to_end);
        };
        if (t - m_clockPreviousTime >= 1) {
            const int end = face.second + (prev > face.second ? 60 : 0);
            for (int i = prev; i <= end; ++i)
                face.trail_points.push_back({i, alpha(i - prev, end - i)});
        } else {
            const int start = face.second - (prev < face.second ? 60 : 0);
            for (int i = start; i <= prev; ++i)
                face.trail_points.push_back({i, alpha(i - start, prev - i)});
        }
    }
    m_clockPreviousSecond = face.second;
    m_clockPreviousTime = t;
    return face;
}

}  // namespace tavio
