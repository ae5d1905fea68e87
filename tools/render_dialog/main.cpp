// render_dialog: builds one dialog of a layout (the built-in normal one, or a resource library's)
// and saves it as PNG.
//
//   render_dialog --dialog 102 [--layout normal|small|en|en_small] [--library FILE] [--scale N]
//                 -o out.png
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "resources/resource_library.h"
#include "ui/dialog_builder.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Renders a dialog template of Tavio to a PNG file.");
    parser.addHelpOption();
    parser.addOption({"dialog", "Dialog number (100, 102, 103, 104, 153, 154).", "id"});
    parser.addOption({"layout",
                      "normal (built in), small, en or en_small (the resource libraries as built).",
                      "name", "normal"});
    parser.addOption({"library", "Resource library to read instead of the layout's.", "file"});
    parser.addOption({"scale", "Enlarge the picture N times.", "n", "1"});
    parser.addOption({{"o", "output"}, "PNG file to write.", "file"});
    parser.process(app);

    bool ok = false;
    const int dialogId = parser.value("dialog").toInt(&ok);
    if (!ok || !parser.isSet("output")) {
        std::fprintf(stderr, "render_dialog: --dialog and --output are required\n");
        return 2;
    }
    tavio::ResourceModule module;
    const QString layout = parser.value("layout");
    QString library = parser.value("library");
    if (library.isEmpty()) {
        if (layout == "small") {
            library = TAVIO_BUILT_SMALL_LIBRARY;
        } else if (layout == "en") {
            library = TAVIO_BUILT_EN_LIBRARY;
        } else if (layout == "en_small") {
            library = TAVIO_BUILT_EN_SMALL_LIBRARY;
        } else if (layout != "normal") {
            std::fprintf(stderr, "render_dialog: unknown layout %s\n", qPrintable(layout));
            return 2;
        }
    }
    if (!library.isEmpty()) {
        std::string error;
        if (!module.LoadLibrary(library.toStdString(), &error)) {
            std::fprintf(stderr, "render_dialog: %s\n", error.c_str());
            return 1;
        }
    }
    auto dialog = tavio::BuildDialog(module.Set(), dialogId);
    if (!dialog) {
        std::fprintf(stderr, "render_dialog: the %s layout has no dialog %d\n", qPrintable(layout),
                     dialogId);
        return 1;
    }
    dialog->ensurePolished();
    QPixmap picture = dialog->grab();
    const int scale = std::max(1, parser.value("scale").toInt());
    if (scale > 1)
        picture =
            picture.scaled(picture.size() * scale, Qt::KeepAspectRatio, Qt::FastTransformation);
    if (!picture.save(parser.value("output"), "PNG")) {
        std::fprintf(stderr, "render_dialog: cannot write %s\n",
                     qPrintable(parser.value("output")));
        return 1;
    }
    const tavio::DialogUnits units = tavio::DialogUnitsOf(dialog.get());
    std::printf("%s layout, dialog %d: %dx%d pixels, dialog unit base %dx%d\n", qPrintable(layout),
                dialogId, dialog->width(), dialog->height(), units.charWidth, units.charHeight);
    return 0;
}
