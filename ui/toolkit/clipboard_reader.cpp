#include "ui/toolkit/clipboard_reader.h"

#include "ui/toolkit/x11_selection.h"

#include <QClipboard>
#include <QCursor>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <memory>

namespace mokorin::ui {

namespace {

// How long an owner may take to answer a whole read.
constexpr std::chrono::milliseconds ClipboardWait{1000};
// Qt's own wait for a Wayland owner, which gives up after a second; an empty
// read that took this long was given up.
constexpr std::chrono::milliseconds QtWaylandGaveUp{900};
// More than any picture the editor can take in.
constexpr std::size_t MaxClipboardBytes = std::size_t{64} << 20;

// The names owners (X11 and Wayland alike) give text, best first, and how
// each is encoded.
struct TextTarget {
    const char* name;
    bool utf8;
};
constexpr TextTarget TextTargets[] = {{"UTF8_STRING", true},
                                      {"text/plain;charset=utf-8", true},
                                      {"text/plain", true},
                                      {"STRING", false}};

std::vector<std::string> ownerNames(const QStringList& formats) {
    std::vector<std::string> targets;
    for (const QString& f : formats) {
        if (f == QLatin1String("text/plain")) {
            for (const TextTarget& t : TextTargets) {
                targets.emplace_back(t.name);
            }
        } else {
            targets.push_back(f.toStdString());
        }
    }
    return targets;
}

std::unique_ptr<QMimeData> mimeOf(const SelectionRead& read) {
    auto mime = std::make_unique<QMimeData>();
    if (read.outcome != SelectionRead::Outcome::Read) {
        return mime; // offered nothing asked for
    }
    const QByteArray bytes(read.bytes.data(), static_cast<qsizetype>(read.bytes.size()));
    for (const TextTarget& t : TextTargets) {
        if (read.format == t.name) {
            mime->setText(t.utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes));
            return mime;
        }
    }
    mime->setData(QString::fromStdString(read.format), bytes);
    return mime;
}

// The display to ask, when the clipboard belongs to another X11 client.
std::string foreignX11Owner() {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QGuiApplication::clipboard()->ownsClipboard()) {
        return {};
    }
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11DisplayName(x11->display()) : std::string();
}

// On Wayland another program's clipboard reaches only Qt's own connection
// (the compositor hands the offer to one data device per program, the one
// that also takes the drops), so it is read on the interface thread through
// Qt, which gives up on a silent owner after a second.
bool foreignWaylandOwner() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
           !QGuiApplication::clipboard()->ownsClipboard();
}

bool foreignOwner() {
    return foreignWaylandOwner() || !foreignX11Owner().empty();
}

// The first of `wanted` among `offered`; "image/*" takes any picture.
QString firstOffered(const QStringList& offered, const std::vector<std::string>& wanted) {
    for (const std::string& w : wanted) {
        const QString name = QString::fromStdString(w);
        for (const QString& o : offered) {
            if (name == o ||
                (name == QLatin1String("image/*") && o.startsWith(QLatin1String("image/")))) {
                return o;
            }
        }
    }
    return {};
}

// One format read through Qt: one wait at most for an owner that is silent.
SelectionRead readOneOffered(const std::vector<std::string>& wanted) {
    SelectionRead read;
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    const QStringList formats = offered ? offered->formats() : QStringList();
    if (formats.isEmpty()) {
        return read; // NoOwner
    }
    const QString format = firstOffered(formats, wanted);
    if (format.isEmpty()) {
        read.outcome = SelectionRead::Outcome::NoFormat;
        return read;
    }
    QElapsedTimer waited;
    waited.start();
    const QByteArray bytes = offered->data(format);
    if (bytes.isEmpty() && waited.elapsed() >= QtWaylandGaveUp.count()) {
        read.outcome = SelectionRead::Outcome::NoAnswer;
    } else if (static_cast<std::size_t>(bytes.size()) > MaxClipboardBytes) {
        read.outcome = SelectionRead::Outcome::TooLarge;
    } else {
        read.outcome = SelectionRead::Outcome::Read;
        read.format = format.toStdString();
        read.bytes.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    return read;
}

void handOver(const SelectionRead& read, const ClipboardReady& ready) {
    switch (read.outcome) {
    case SelectionRead::Outcome::NoAnswer:
        ready(nullptr, QStringLiteral("クリップボードを持つプログラムが応答しません。"));
        return;
    case SelectionRead::Outcome::TooLarge:
        ready(nullptr, QStringLiteral("クリップボードのデータが大きすぎます。"));
        return;
    case SelectionRead::Outcome::NoOwner: ready(nullptr, {}); return;
    case SelectionRead::Outcome::NoDisplay:
        ready(QGuiApplication::clipboard()->mimeData(), {});
        return;
    case SelectionRead::Outcome::Read:
    case SelectionRead::Outcome::NoFormat: break;
    }
    const auto mime = mimeOf(read);
    ready(mime.get(), {});
}

// A busy pointer while `guard` lives.
void busyWhile(QObject* guard) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    QObject::connect(guard, &QObject::destroyed, [] { QGuiApplication::restoreOverrideCursor(); });
}

void readWaylandClipboard(QObject* context, const QStringList& formats, ClipboardReady ready) {
    auto* pending = new QObject(context);
    busyWhile(pending);
    // One turn of the event loop first, so that the busy pointer is on
    // screen before a wait.
    QTimer::singleShot(0, pending,
                       [pending, targets = ownerNames(formats), ready = std::move(ready)] {
                           const SelectionRead read = readOneOffered(targets);
                           pending->deleteLater();
                           handOver(read, ready);
                       });
}

class TextFieldPastes : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            return false;
        }
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field || field->isReadOnly() || !foreignOwner()) {
            return false; // Qt's own paste, which does not wait here
        }
        readClipboard(field, {QStringLiteral("text/plain")},
                      [field](const QMimeData* mime, const QString&) {
                          if (mime && mime->hasText()) {
                              field->insert(mime->text());
                          }
                      });
        return true;
    }
};

} // namespace

void boundTextFieldPastes(QCoreApplication& app) {
    app.installEventFilter(new TextFieldPastes(&app));
}

void readClipboard(QObject* context, const QStringList& formats, ClipboardReady ready) {
    if (foreignWaylandOwner()) {
        readWaylandClipboard(context, formats, std::move(ready));
        return;
    }
    const std::string display = foreignX11Owner();
    if (display.empty()) {
        ready(QGuiApplication::clipboard()->mimeData(), {});
        return;
    }
    auto* watcher = new QFutureWatcher<SelectionRead>(context);
    busyWhile(watcher);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher,
                     [watcher, ready = std::move(ready)] {
                         const SelectionRead read = watcher->result();
                         watcher->deleteLater();
                         handOver(read, ready);
                     });
    watcher->setFuture(QtConcurrent::run([display, targets = ownerNames(formats)] {
        return readX11Clipboard(display, targets, ClipboardWait, MaxClipboardBytes);
    }));
}

} // namespace mokorin::ui
