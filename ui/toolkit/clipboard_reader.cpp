#include "ui/toolkit/clipboard_reader.h"

#include "ui/toolkit/x11_selection.h"

#include <QClipboard>
#include <QCursor>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <memory>

namespace mokorin::ui {

namespace {

// How long an owner may take to answer a whole read.
constexpr std::chrono::milliseconds ClipboardWait{1000};
// More than any picture the editor can take in.
constexpr std::size_t MaxClipboardBytes = std::size_t{64} << 20;

// X11's names for text, best first, and how each is encoded.
struct TextTarget {
    const char* name;
    bool utf8;
};
constexpr TextTarget TextTargets[] = {{"UTF8_STRING", true},
                                      {"text/plain;charset=utf-8", true},
                                      {"text/plain", true},
                                      {"STRING", false}};

std::vector<std::string> x11Targets(const QStringList& formats) {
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

class TextFieldPastes : public QObject {
  public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            return false;
        }
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (!field || field->isReadOnly() || foreignX11Owner().empty()) {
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
    const std::string display = foreignX11Owner();
    if (display.empty()) {
        ready(QGuiApplication::clipboard()->mimeData(), {});
        return;
    }
    auto* watcher = new QFutureWatcher<SelectionRead>(context);
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    QObject::connect(watcher, &QObject::destroyed,
                     [] { QGuiApplication::restoreOverrideCursor(); });
    QObject::connect(
        watcher, &QFutureWatcherBase::finished, watcher, [watcher, ready = std::move(ready)] {
            const SelectionRead read = watcher->result();
            watcher->deleteLater();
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
        });
    watcher->setFuture(QtConcurrent::run([display, targets = x11Targets(formats)] {
        return readX11Clipboard(display, targets, ClipboardWait, MaxClipboardBytes);
    }));
}

} // namespace mokorin::ui
