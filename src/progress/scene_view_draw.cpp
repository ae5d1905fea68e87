#include "progress/scene_view_draw.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <numbers>

#include "progress/scene_glyphs.h"

namespace tavio {

namespace {

constexpr double kPi = std::numbers::pi;

void LoadCamera(const SceneCamera& c) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(c.fov, c.aspect, c.near_plane, c.far_plane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(c.eye.x, c.eye.y, c.eye.z, c.centre.x, c.centre.y, c.centre.z, 0, 1, 0);
}

void SetLightPosition(double x, double y, double z) {
    const GLfloat position[] = {GLfloat(x), GLfloat(y), GLfloat(z), 1};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
}

void WireColour(const SceneState& state) {
    if (state.SceneActive())
        glColor3d(0.4, 0, 0);
    else
        glColor3d(0, 0.4, 0);
}

void DrawWall(const SceneState& state) {
    glDisable(GL_LIGHTING);
    glLineWidth(1);
    WireColour(state);
    glBegin(GL_LINES);
    for (int k = 0; k <= 26 * 4; ++k) {
        glVertex3d(k * 0.25, -2, 0);
        glVertex3d(k * 0.25, 2, 0);
    }
    for (int k = 0; k <= 16; ++k) {
        glVertex3d(0, -2 + k * 0.25, 0);
        glVertex3d(26, -2 + k * 0.25, 0);
    }
    glEnd();
}

// A quad with its outward normal, wound clockwise as seen from outside.
void Face(const double (&p)[4][3], double nx, double ny, double nz) {
    glNormal3d(nx, ny, nz);
    glBegin(GL_QUADS);
    for (const auto& v : p)
        glVertex3dv(v);
    glEnd();
}

// The unit cube from -1 to 1; its front face (z = +1) is a grid of 8 x 8 cells of strips, so
// that the circling point light shades it smoothly.
void DrawLampCube() {
    glNormal3d(0, 0, 1);
    for (int row = 0; row < 8; ++row) {
        const double y0 = -1 + row * 0.25, y1 = y0 + 0.25;
        glBegin(GL_TRIANGLE_STRIP);
        for (int col = 0; col <= 8; ++col) {
            const double x = -1 + col * 0.25;
            glVertex3d(x, y0, 1);
            glVertex3d(x, y1, 1);
        }
        glEnd();
    }
    const double back[4][3] = {{1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1}};
    Face(back, 0, 0, -1);
    const double top[4][3] = {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}};
    Face(top, 0, 1, 0);
    const double bottom[4][3] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1}};
    Face(bottom, 0, -1, 0);
    const double left[4][3] = {{-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}, {-1, -1, 1}};
    Face(left, -1, 0, 0);
    const double right[4][3] = {{1, -1, 1}, {1, 1, 1}, {1, 1, -1}, {1, -1, -1}};
    Face(right, 1, 0, 0);
}

void GlyphAt(unsigned code, double x, double y, double z, double sx, double sy, double sz) {
    glPushMatrix();
    glTranslated(x, y, z);
    glScaled(sx, sy, sz);
    DrawGlyph(code);
    glPopMatrix();
}

void DrawDrive(const DriveObject& d, std::uint32_t frame) {
    if (d.state == kDriveHidden) return;
    const Vec3& p = d.position;
    glColor4d(1, 1, 0, 1);
    GlyphAt(static_cast<unsigned>(d.letter), p.x - 0.15, p.y + 0.4, p.z + 0.2, 0.5, 0.5, 0.5);
    GlyphAt(':', p.x + 0.15, p.y + 0.4, p.z + 0.2, 0.5, 0.5, 0.5);
    glColor4d(1, 0, 0, 0.5);
    for (size_t k = 0; k < d.capacity.size(); ++k)
        GlyphAt(static_cast<unsigned char>(d.capacity[k]), p.x + (double(k) - 1) * 0.175, p.y - 0.2,
                p.z + 0.2, 0.25, 0.25, 0.25);
    const auto colour = LampPlateColour(d.lamp, frame);
    glColor3d(colour[0], colour[1], colour[2]);
    glPushMatrix();
    glTranslated(p.x, p.y, p.z + 0.1);
    glScaled(0.45, 1, 0.025);
    DrawLampCube();
    glPopMatrix();
}

void DrawCage(const SceneState& state) {
    glDisable(GL_LIGHTING);
    glLineWidth(1);
    WireColour(state);
    glBegin(GL_LINES);
    for (int a = 0; a < 360; a += 5) {
        const double ra = a * kPi / 180, rb = (a + 5) * kPi / 180;
        const double ax = 7 * std::cos(ra), az = 7 * std::sin(ra);
        const double bx = 7 * std::cos(rb), bz = 7 * std::sin(rb);
        glVertex3d(ax, 5, az);
        glVertex3d(ax, 10, az);
        for (int k = 0; k <= 10; ++k) {
            glVertex3d(ax, 5 + k * 0.5, az);
            glVertex3d(bx, 5 + k * 0.5, bz);
        }
    }
    glEnd();
}

void UploadPicture(PictureSlot& slot) {
    if (slot.upload.empty()) return;
    glBindTexture(GL_TEXTURE_2D, slot.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, kScenePictureSide, kScenePictureSide, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, slot.upload.data());
    slot.upload.clear();
    slot.upload.shrink_to_fit();
}

void DrawCard(const PictureSlot& slot) {
    const Vec3& p = slot.position;
    glPushMatrix();
    glTranslated(p.x, p.y, p.z);
    glRotated(slot.turn, 0, 1, 0);
    glScaled(1, 1 / slot.aspect, 0.1);
    glTranslated(-0.5, 0, 0);
    glNormal3d(0, 0, 1);
    glBegin(GL_QUADS);
    glColor4d(0.5, 0.5, 0.5, 1);
    glVertex3d(-1.3, 1.5, 0.95);
    glVertex3d(4, 1.5, 0.95);
    glColor4d(0.2, 0.2, 0.2, 1);
    glVertex3d(4, -1.5, 0.95);
    glVertex3d(-1.3, -1.5, 0.95);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, slot.texture);
    glColor4d(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2d(0, 1);
    glVertex3d(-1, 1, 1);
    glTexCoord2d(1, 1);
    glVertex3d(1, 1, 1);
    glTexCoord2d(1, 0);
    glVertex3d(1, -1, 1);
    glTexCoord2d(0, 0);
    glVertex3d(-1, -1, 1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();

    glPushMatrix();
    glTranslated(p.x, p.y, p.z);
    glRotated(slot.turn, 0, 1, 0);
    glTranslated(3.2, -0.6, 0);
    glScaled(2.5, 0.1, 0.1);
    glColor4d(1, 1, 1, 1);
    glNormal3d(0, 0, 1);
    glBegin(GL_QUAD_STRIP);
    for (int i = 0; i < kHistogramBins; ++i) {
        const double x = i / 64.0 - 1;
        glVertex3d(x, -1, 1);
        glVertex3d(x, slot.histogram[i] * 0.01 - 1, 1);
    }
    glEnd();
    glPopMatrix();
}

void DrawPictures(SceneState& state) {
    glDisable(GL_DEPTH_TEST);
    DrawCage(state);
    glEnable(GL_DEPTH_TEST);
    for (int s = 0; s < kPictureSlots; ++s) {
        PictureSlot& slot = state.Slot(s);
        UploadPicture(slot);
        if (slot.visible) DrawCard(slot);
    }
}

void DrawHand(double angle, double length_scale, double width) {
    glLineWidth(GLfloat(width));
    glPushMatrix();
    glRotated(angle, 0, 0, 1);
    glScaled(1, length_scale, 1);
    glTranslated(0, 0.7, 0);
    glBegin(GL_LINES);
    glVertex3d(0, -1, 0);
    glVertex3d(0, 1, 0);
    glEnd();
    glPopMatrix();
}

void DrawDateText(double x, double y, double z, const std::string& text) {
    const auto& font = DateFont();
    glRasterPos3d(x, y, z);
    for (char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        glBitmap(8, 8, 0, 0, 6, 0, code < 128 ? font[code].data() : font[0].data());
    }
}

void DrawClock(const ClockFace& face) {
    glEnable(GL_BLEND);
    glEnable(GL_LINE_SMOOTH);
    glTranslated(0, 0.3, 0);
    glColor4d(0, 0, 0, 0.5);
    glBegin(GL_TRIANGLE_FAN);
    glVertex3d(0, 0, 0);
    for (int n = 0; n >= -12; --n)
        glVertex3d(2.5 * std::cos(2 * kPi * n / 12), 2.5 * std::sin(2 * kPi * n / 12), 0);
    glEnd();
    glColor4d(1, 1, 1, 1);
    DrawHand(face.HourAngle(), 1, 4);
    DrawHand(face.MinuteAngle(), 1.4, 3);
    glColor4d(1, 1, 1, 1);
    DrawDateText(-1.85, -3, 0, face.date);
    glColor4d(1, 0, 0, 1);
    DrawHand(face.SecondAngle(), 1.4, 1);
    if (face.trail) {
        glBegin(GL_TRIANGLE_FAN);
        glColor4d(0, 0, 0, 0);
        glVertex3d(0, 0, 0);
        for (const TrailPoint& point : face.trail_points) {
            const double angle = (15.0 - point.second) / 60 * 2 * kPi;
            glColor4d(0.5, 0, 0, point.alpha);
            glVertex3d(2.4 * std::cos(angle), 2.4 * std::sin(angle), 0);
        }
        glEnd();
    }
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
}

void DrawClockPanel(const SceneState& state) {
    if (!state.ClockShown()) return;
    glDisable(GL_LIGHTING);
    const double aspect = state.ViewportAspect();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2.8 * aspect, 2.8 * aspect, -2.8, 2.8, 0.1, 20);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 11, 0, 0, 0, 0, 1, 0);
    glTranslated(-10, state.PanelHeight(), 0);
    DrawClock(state.Clock());
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

void DrawCaption(const SceneState& state) {
    glClear(GL_DEPTH_BUFFER_BIT);
    const SceneCamera& cam = state.CaptionCamera();
    LoadCamera(cam);
    glEnable(GL_BLEND);
    glEnable(GL_LIGHTING);
    SetLightPosition(cam.eye.x, cam.eye.y + 5 * std::cos(state.LightAngle()), cam.eye.z);
    const std::string& text = state.Caption();
    if (!text.empty()) {
        glColor4d(1, 1, 1, state.CaptionAlpha());
        for (size_t k = 0; k < text.size(); ++k)
            GlyphAt(static_cast<unsigned char>(text[k]),
                    SceneState::CaptionCharacterX(k, text.size()), 0, 0, 1, 1, 0.5);
    }
    glDisable(GL_BLEND);
}

}  // namespace

void DrawGlyph(unsigned code) {
    const SceneGlyph* g = FindSceneGlyph(code);
    if (!g) return;
    glBegin(GL_POLYGON);
    for (int k = 0; k < g->entry_count; ++k) {
        const int e = g->polygons[k];
        if (e == -2) break;
        if (e == -1) {
            glEnd();
            glBegin(GL_POLYGON);
            continue;
        }
        const double* v = g->vertices[e - 1];
        glNormal3dv(v + 3);
        glVertex3dv(v);
    }
    glEnd();
}

void SetUpSceneContext(SceneState& state) {
    glClearColor(0, 0, 0, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    const GLfloat diffuse[] = {1, 1, 1, 1};
    const GLfloat position[] = {0, 0.2f, 1, 0};
    const GLfloat ambient[] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glEnable(GL_NORMALIZE);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    const GLfloat specular[] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 64);

    GLuint names[kPictureSlots] = {};
    glGenTextures(kPictureSlots, names);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int s = 0; s < kPictureSlots; ++s) {
        glBindTexture(GL_TEXTURE_2D, names[s]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        state.Slot(s).texture = names[s];
    }
}

void ReleaseSceneContext(SceneState& state) {
    for (int s = 0; s < kPictureSlots; ++s) {
        GLuint name = state.Slot(s).texture;
        if (name != 0) glDeleteTextures(1, &name);
        state.Slot(s).texture = 0;
    }
}

void DrawScene(SceneState& state) {
    if (state.SceneActive())
        glClearColor(0.15f, 0, 0, 1);
    else
        glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const SceneCamera& cam = state.Camera();
    LoadCamera(cam);
    glEnable(GL_LIGHTING);
    const double a = state.LightAngle();
    SetLightPosition(cam.eye.x + 3 * std::sin(a), cam.eye.y + 3 * std::cos(a),
                     cam.eye.z + std::cos(2 * a));
    DrawWall(state);
    // The signs are lit by the light circling the camera; wires, cards and the clock are not.
    glEnable(GL_LIGHTING);
    for (int i = 0; i < kDriveObjects; ++i)
        DrawDrive(state.Drive(i), state.DrawnFrame());
    if (state.FlyingPictures()) DrawPictures(state);
    DrawClockPanel(state);
    if (state.CaptionDrawn()) DrawCaption(state);
}

}  // namespace tavio
