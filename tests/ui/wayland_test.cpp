// The editor on Wayland, under a Weston of the test's own. The windows are
// tried on Weston's headless backend; pastes on its X11 backend over an
// Xvfb, because the headless backend has no seat, and without a keyboard no
// program on Wayland holds a clipboard.
#include "main_window_fixture.h"

#include "data/frame_pixels.h"
#include "document/pet_verbs.h"
#include "frames/frame_drawing.h"
#include "support/event_loop.h"
#include "support/xvfb.h"
#include "ui/application_setup.h"
#include "ui/frame_painter.h"
#include "ui/parameter_table_window.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDrag>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace mokorin::test {

namespace {

// A Weston for this run only, in a runtime folder of its own.
class Weston {
  public:
    static constexpr const char* Socket = "mkc-wayland";

    // On Weston's X11 backend over `x11Display`, or headless when it is empty.
    bool start(const std::string& x11Display) {
        std::string folder =
            (std::filesystem::temp_directory_path() / "mkc-wayland-XXXXXX").string();
        if (!::mkdtemp(folder.data())) {
            return false;
        }
        runtime_ = folder;
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        const std::string log = runtime_ + "/weston.log";
        pid_ = ::fork();
        if (pid_ == 0) {
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, 1);
            ::dup2(out, 2);
            const std::string socket = std::string("--socket=") + Socket;
            if (x11Display.empty()) {
                ::execlp("weston", "weston", "--backend=headless-backend.so", socket.c_str(),
                         "--idle-time=0", static_cast<char*>(nullptr));
            } else {
                ::setenv("DISPLAY", x11Display.c_str(), 1);
                ::execlp("weston", "weston", "--backend=x11-backend.so", "--width=1024",
                         "--height=720", socket.c_str(), "--idle-time=0",
                         static_cast<char*>(nullptr));
            }
            ::_exit(127);
        }
        const std::filesystem::path socketPath = runtime_ + "/" + Socket;
        for (int i = 0; i < 400; ++i) {
            if (std::filesystem::exists(socketPath)) {
                ::usleep(200'000); // its shell's own clients start up
                return true;
            }
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            ::usleep(50'000);
        }
        return false;
    }
    std::string log() const {
        std::ifstream in(runtime_ + "/weston.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    ~Weston() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (!runtime_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(runtime_, ignored);
        }
    }

  private:
    pid_t pid_ = -1;
    std::string runtime_;
};

QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

FrameData checkerFrame() {
    FrameData f{FrameSide, 0, FrameSide, 0};
    for (std::size_t i = FrameHeaderBytes; i < f.size(); ++i) {
        f[i] = static_cast<std::uint8_t>(i % 2 ? 0xAA : 0x55);
    }
    return f;
}

// Another Wayland program holding the clipboard: wl-copy, kept in the
// foreground so that it can be stopped.
class WlCopy {
  public:
    WlCopy(const QString& type, const QByteArray& bytes) {
        process_.start(QStringLiteral("wl-copy"),
                       {QStringLiteral("--foreground"), QStringLiteral("--type"), type});
        process_.waitForStarted();
        process_.write(bytes);
        process_.closeWriteChannel();
    }
    ~WlCopy() {
        resume();
        process_.kill();
        process_.waitForFinished();
    }
    void stop() { ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP); }
    void resume() { ::kill(static_cast<pid_t>(process_.processId()), SIGCONT); }

  private:
    QProcess process_;
};

// Until the clipboard offers `type` from another program.
bool offeredByAnother(const QString& type) {
    return QTest::qWaitFor(
        [&] {
            const QClipboard* c = QGuiApplication::clipboard();
            return !c->ownsClipboard() && c->mimeData() && c->mimeData()->hasFormat(type);
        },
        10000);
}

// The X display under Weston's X11 backend, for xdotool and screenshots.
std::string x11Display;

// A program's surroundings on the X display under Weston.
QProcessEnvironment onX11Display() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(x11Display));
    return env;
}

// Runs xdotool with `steps` on the X display under Weston, without waiting.
void startXdotool(const QStringList& steps) {
    auto* run = new QProcess(qApp);
    run->setProcessEnvironment(onX11Display());
    QObject::connect(run, &QProcess::finished, run, &QObject::deleteLater);
    run->start(QStringLiteral("xdotool"), steps);
}

// Where a widget of one flat colour shows on Weston's output: the desktop
// places windows, so a program cannot know; the screen says.
QPoint foundOnScreen(QColor colour) {
    QProcess shot;
    shot.setProcessEnvironment(onX11Display());
    shot.start(QStringLiteral("import"),
               {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    shot.waitForFinished(20000);
    const QImage screen = QImage::fromData(shot.readAllStandardOutput());
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if (screen.pixelColor(x, y) == colour) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

// A window of one colour that starts dragging `file` when pressed, as a file
// manager would.
class FileDragSource : public QWidget {
  public:
    explicit FileDragSource(QString file) : file_(std::move(file)) {
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::magenta);
        setPalette(p);
        resize(160, 120);
    }

  protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(file_)});
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
    }

  private:
    QString file_;
};

class WaylandWindows : public MainWindowTest {};

class WaylandSeat : public MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        open(makeFile(QStringLiteral("five.MKC"), 5));
    }
    // What this program put on the clipboard goes with it.
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
    FrameData frame(int slot) {
        return frameOf(doc->pets().PetImage[static_cast<std::size_t>(doc->currentPet())], slot);
    }
};

} // namespace

TEST_F(WaylandWindows, SecondaryWindowsOpenOverTheirOwnerAndEscClosesThem) {
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    for (const OwnedWindowCase& c : ownedWindows(*window)) {
        c.open();
        settle();
        QPointer<QWidget> w;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String(c.name) && top->isVisible()) {
                w = top;
            }
        }
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w)) << c.name;
        // Wayland lets a program say which window a window belongs to, not
        // where it goes: the compositor keeps it over its owner.
        EXPECT_EQ(w->windowHandle()->transientParent(), window->windowHandle()) << c.name;
        EXPECT_FALSE(window->isEnabled()) << c.name;
        // To the window itself: a text field's key events ask Qt's Wayland
        // text input for the seat's, and this Weston has no seat.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
        settle();
        EXPECT_TRUE(window->isEnabled()) << c.name;
        EXPECT_TRUE(!w || !w->isVisible()) << c.name;
    }
}

TEST_F(WaylandSeat, AFrameCopiedHereIsPastedHere) {
    pasteFrame(*doc, doc->currentPet(), 1, checkerFrame(), false);
    const FrameData second = frame(1);
    ASSERT_NE(frame(0), second);
    window->copyFrame(1);
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::clipboard()->ownsClipboard(); }));
    window->pasteFrame(0, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame(0) == second; }, 5000));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'|').toStdString();
}

TEST_F(WaylandSeat, APictureFromAnotherProgramIsPasted) {
    const FrameData checker = checkerFrame();
    const WlCopy owner(QStringLiteral("image/png"), pngOf(frameImage(checker)));
    ASSERT_TRUE(offeredByAnother(QStringLiteral("image/png")));
    window->pasteFrame(0, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame(0) == checker; }, 5000));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'|').toStdString();
}

// Qt reads another program's clipboard on the interface thread and gives
// up after a second for each format it reads; a paste reads one. Each owner
// offers a type of its own: Weston keeps a copy of what the last one
// offered, which answers at once.
TEST_F(WaylandSeat, AnOwnerThatNeverAnswersCostsOneBoundedWait) {
    const QByteArray png = pngOf(frameImage(checkerFrame()));
    struct Case {
        const char* name;
        const char* type;
        QByteArray bytes;
        std::function<void(ui::Form1&)> paste;
    };
    const Case cases[] = {
        {"貼り付け", "image/png", png, [](ui::Form1& w) { w.pasteFrame(0, false); }},
        {"全コマ貼り付け", "image/bmp", png, [](ui::Form1& w) { w.pasteAllFrames(); }},
        {"パラメータ一覧の貼り付け", "text/plain;charset=utf-8", "番号\t体重\n2\t77\n",
         [](ui::Form1& w) {
             w.mnuParamTable->trigger();
             ui::ParameterTableWindow::current()->pasteClipboard();
         }},
    };
    for (const Case& c : cases) {
        dialogs.errors.clear();
        WlCopy owner(QString::fromLatin1(c.type), c.bytes);
        ASSERT_TRUE(offeredByAnother(QString::fromLatin1(c.type))) << c.name;
        owner.stop();
        const ImageBlock before = doc->pets().PetImage[1];

        QElapsedTimer clock;
        clock.start();
        c.paste(*window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.errors.isEmpty(); }, 10000)) << c.name;
        EXPECT_LT(clock.elapsed(), 1800) << c.name << ": one format read, not one wait for each";
        const bool table = ui::ParameterTableWindow::current() != nullptr;
        EXPECT_EQ(dialogs.errors.value(0),
                  QStringLiteral("クリップボードを持つプログラムが応答しません。") +
                      (table ? QStringLiteral("\n") : QString()) +
                      QStringLiteral("何も貼り付けませんでした。"))
            << c.name;
        EXPECT_EQ(doc->pets().PetImage[1], before) << c.name;
        EXPECT_FALSE(doc->isModified()) << c.name;
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << c.name;
        delete ui::ParameterTableWindow::current();
    }
}

TEST_F(WaylandSeat, CtrlVInATextFieldTakesAnotherProgramsText) {
    QLineEdit field;
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    const WlCopy owner(QStringLiteral("text/plain;charset=utf-8"), "ペット 12");
    ASSERT_TRUE(offeredByAnother(QStringLiteral("text/plain;charset=utf-8")));
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return field.text() == u"ペット 12"; }, 5000))
        << field.text().toStdString();
}

// Through the compositor's drag and drop, as from a file manager: the
// source is a window of this test, the drop lands on the main window.
TEST_F(WaylandSeat, ACharacterFileDroppedOnTheWindowIsOpened) {
    const QString seven = makeFile(QStringLiteral("seven.MKC"), 7);
    QWidget marker(window.get());
    marker.setAutoFillBackground(true);
    QPalette p = marker.palette();
    p.setColor(QPalette::Window, Qt::cyan);
    marker.setPalette(p);
    marker.setGeometry(window->width() / 2 - 10, window->height() - 30, 20, 20);
    marker.show();
    FileDragSource source(seven);
    source.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&source));
    QTest::qWait(500); // both drawn
    const QPoint from = foundOnScreen(Qt::magenta) + QPoint(20, 20);
    const QPoint to = foundOnScreen(Qt::cyan) + QPoint(10, 10);
    ASSERT_NE(from, QPoint(19, 19)) << "the drag source is not on screen";
    ASSERT_NE(to, QPoint(9, 9)) << "the main window is not on screen";

    auto at = [](QPoint q) { return QStringList{QString::number(q.x()), QString::number(q.y())}; };
    // From outside Weston's window, so that it sees the pointer come in.
    QStringList steps{QStringLiteral("mousemove"), QStringLiteral("1270"),
                      QStringLiteral("790"),       QStringLiteral("sleep"),
                      QStringLiteral("0.2"),       QStringLiteral("mousemove")};
    steps << at(from) << QStringLiteral("sleep") << QStringLiteral("0.3")
          << QStringLiteral("mousedown") << QStringLiteral("1");
    for (int i = 1; i <= 5; ++i) {
        steps << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mousemove")
              << at(from + (to - from) * i / 5);
    }
    steps << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup")
          << QStringLiteral("1");
    startXdotool(steps);
    EXPECT_TRUE(QTest::qWaitFor([&] { return doc->pets().PetCount == 7; }, 15000));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'|').toStdString();
}

} // namespace mokorin::test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    // --seat: Weston's X11 backend, with a keyboard and a pointer.
    const bool seat = argc > 1 && std::string_view(argv[1]) == "--seat";
    mokorin::test::Xvfb xvfb;
    if (seat && !xvfb.start("1280x800x24")) {
        std::fprintf(stderr, "Xvfb did not start (Debian: xvfb; make deps installs it)\n");
        return 1;
    }
    mokorin::test::Weston weston;
    if (!weston.start(seat ? xvfb.display() : std::string())) {
        std::fprintf(stderr, "Weston did not start (Debian: weston; make deps installs it)\n%s",
                     weston.log().c_str());
        return 1;
    }
    mokorin::test::x11Display = xvfb.display();
    ::unsetenv("DISPLAY");
    ::setenv("WAYLAND_DISPLAY", mokorin::test::Weston::Socket, 1);
    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    QApplication app(argc, argv);
    mokorin::ui::prepareApplication(app);
    return RUN_ALL_TESTS();
}
