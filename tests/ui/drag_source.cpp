// A drag source for the window's drop tests, as a file manager is one: a small window at X, Y
// that, once pressed, drags the files named on its command line offering Copy and Move, Move
// being its default (a drag within one disk). It prints "ready" once shown and then the action
// the target answered ("copy", "move", "link" or "ignore"), and, told Move, deletes the files
// as a file manager does: they are moved now.
//
//   tavio-test-drag-source X Y FILE...

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace {

class Source : public QWidget {
public:
    explicit Source(QStringList files) : m_files(std::move(files)) {}

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& f : m_files)
            urls << QUrl::fromLocalFile(f);
        data->setUrls(urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction answer = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        const char* said = answer == Qt::CopyAction   ? "copy"
                           : answer == Qt::MoveAction ? "move"
                           : answer == Qt::LinkAction ? "link"
                                                      : "ignore";
        std::printf("%s\n", said);
        std::fflush(stdout);
        if (answer == Qt::MoveAction)
            for (const QString& f : m_files)
                QFile::remove(f);
        // The target may still be reading the dropped data from this window: it stays a while.
        QTimer::singleShot(3000, [] { QCoreApplication::quit(); });
    }

private:
    QStringList m_files;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) return 2;
    Source source(args.mid(3));
    source.setGeometry(args[1].toInt(), args[2].toInt(), 160, 120);
    source.show();
    // Ready once the window is on the screen, where the pointer's press will find it.
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!source.windowHandle() || !source.windowHandle()->isExposed()) return;
        ready.stop();
        std::printf("ready\n");
        std::fflush(stdout);
    });
    ready.start(100);
    return app.exec();
}
