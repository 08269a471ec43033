#include "ui/toolkit/select_list.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionComboBox>

namespace mokorin::ui {

SelectList::SelectList(QWidget* parent) : QComboBox(parent) {
    setMaxVisibleItems(16);
    connect(this, &QComboBox::currentIndexChanged, this, &SelectList::onCurrentIndexChanged);
}

// Sized for three digits whatever the entries: measuring every entry costs
// more than filling the list, and a size policy set on the list would build
// its popup at once, for each of the many lists of a window.
QSize SelectList::minimumSizeHint() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QFontMetrics metrics = fontMetrics();
    const QSize text(metrics.horizontalAdvance(QLatin1Char('X')) * 3, metrics.height());
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
}

QSize SelectList::sizeHint() const {
    return minimumSizeHint();
}

template <typename F> void SelectList::quietly(F&& change) {
    const bool wasQuiet = quiet_;
    quiet_ = true;
    change();
    // QComboBox selects the first entry when an empty list gets entries.
    if (shown_ == -1 && currentIndex() != -1) {
        setCurrentIndex(-1);
    }
    if (isEditable() && currentIndex() == -1) {
        lineEdit()->clear();
    }
    shown_ = currentIndex();
    quiet_ = wasQuiet;
}

void SelectList::setEntries(const QStringList& entries) {
    quietly([&] {
        shown_ = -1;
        // A list model holds the texts as they are, where the combo box's own
        // model would make an item object of each of up to 256 entries.
        auto* own = qobject_cast<QStringListModel*>(model());
        if (!own || own->parent() != this) {
            own = new QStringListModel(this);
            setModel(own);
        }
        own->setStringList(entries);
    });
}

void SelectList::appendEntries(const QStringList& entries) {
    quietly([&] { addItems(entries); });
}

void SelectList::clearEntries() {
    quietly([&] {
        QComboBox::clear();
        shown_ = -1;
    });
}

void SelectList::shareEntries(SharedEntries* entries) {
    quietly([&] {
        setModel(entries);
        shown_ = -1;
    });
    // QComboBox handles a reset before these run, selecting the first entry
    // on the way: quiet throughout, and no selection afterwards.
    connect(entries, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        quietBeforeReset_ = quiet_;
        quiet_ = true;
    });
    connect(entries, &QAbstractItemModel::modelReset, this, [this] {
        quiet_ = quietBeforeReset_;
        shown_ = -1;
        quietly([] {});
    });
}

void SelectList::select(int index) {
    if (index < -1 || index >= count()) {
        index = -1;
    }
    setCurrentIndex(index);
    if (index == -1 && isEditable()) {
        lineEdit()->clear();
    }
}

void SelectList::showValue(int index) {
    if (index < -1 || index >= count()) {
        index = -1;
    }
    // Shown already: an editable list's field is laid out again by any
    // setCurrentIndex, which is most of the cost of showing a pet again.
    if (index == currentIndex() && (!isEditable() || lineEdit()->text() == shownText())) {
        return;
    }
    const bool wasQuiet = quiet_;
    quiet_ = true;
    select(index);
    shown_ = currentIndex();
    quiet_ = wasQuiet;
}

void SelectList::onCurrentIndexChanged(int index) {
    if (quiet_ || index == shown_) {
        return;
    }
    shown_ = index;
    emit selectionChanged(index);
}

QString TypedDigits::add(const QString& digit) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    typed_ = now - at_ <= 1000 ? typed_ + digit : digit;
    at_ = now;
    return typed_;
}

int SelectList::typedEntry(const QString& text) {
    const QString joined = typed_.add(text);
    const auto find = [this](const QString& number) {
        for (int i = 0; i < count(); ++i) {
            if (itemText(i).trimmed() == number) {
                return i;
            }
        }
        return -1;
    };
    // A digit that makes no entry with those before it starts a new number.
    int found = find(joined);
    if (found < 0 && joined != text) {
        found = find(text);
        typed_.restart(text);
    }
    return found;
}

static bool isDigitKey(const QKeyEvent* key) {
    const QString text = key->text();
    return text.size() == 1 && text[0].isDigit() &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

void SelectList::keyPressEvent(QKeyEvent* event) {
    if (typeAhead_ && !isEditable() && isDigitKey(event)) {
        if (const int index = typedEntry(event->text()); index >= 0) {
            select(index);
        }
        return;
    }
    QComboBox::keyPressEvent(event);
}

void SelectList::showPopup() {
    view()->installEventFilter(this);
    typed_.clear();
    QComboBox::showPopup();
}

bool SelectList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view() && event->type() == QEvent::KeyPress &&
        isDigitKey(static_cast<QKeyEvent*>(event))) {
        // Only the drop-down's highlight moves: Enter or a click chooses.
        if (const int index = typedEntry(static_cast<QKeyEvent*>(event)->text()); index >= 0) {
            view()->setCurrentIndex(model()->index(index, modelColumn()));
        }
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void SelectList::setTypingAllowed(bool allowed) {
    setEditable(allowed);
    if (allowed) {
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
        // Neither Enter nor leaving the edit field may pick an entry that
        // matches the typed text: QComboBox does both through these signals.
        // Afterwards the field shows the selected entry again.
        disconnect(lineEdit(), &QLineEdit::returnPressed, nullptr, nullptr);
        disconnect(lineEdit(), &QLineEdit::editingFinished, nullptr, nullptr);
        connect(lineEdit(), &QLineEdit::editingFinished, this, [this] {
            quietly([] {});
            setEditText(shownText());
        });
    }
}

} // namespace mokorin::ui
