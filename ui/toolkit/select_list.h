#pragma once
// A drop-down list whose selection event follows one rule: it fires whenever
// the selected index changes, whether the user picked an entry or the program
// set the index, at once and nested inside the step that set it. Setting the
// index it already has, clearing the list and appending entries fire nothing,
// and a list that gets entries keeps having no selection until one is made.
// showValue() is the one quiet way to set it.

#include <QComboBox>
#include <QStringList>
#include <QStringListModel>

namespace mokorin::ui {

// Entries that several lists show alike, held once: replacing them is one
// step for all the lists, whatever their number. Every list sharing them
// then has no selection, and fires nothing, as after setEntries.
class SharedEntries : public QStringListModel {
    Q_OBJECT
  public:
    using QStringListModel::QStringListModel;
    void setEntries(const QStringList& entries) { setStringList(entries); }
};

// Digits typed within a second of each other, read as one number ("5", "0":
// 50), for lists that pick an entry by its number.
class TypedDigits {
  public:
    // The digits so far with `digit` added, or `digit` alone after a pause.
    QString add(const QString& digit);
    // Starts again from `digit`: the digits before it begin no entry with it.
    void restart(const QString& digit) { typed_ = digit; }
    void clear() { typed_.clear(); }

  private:
    QString typed_;
    qint64 at_ = 0;
};

class SelectList : public QComboBox {
    Q_OBJECT
  public:
    explicit SelectList(QWidget* parent = nullptr);

    // Replaces all entries in one step; afterwards nothing is selected.
    void setEntries(const QStringList& entries);
    void appendEntries(const QStringList& entries);
    void clearEntries();
    // Shows `entries` from now on, which outlive the list; setEntries and
    // the like are for lists of their own entries only.
    void shareEntries(SharedEntries* entries);

    // -1 for no selection. Fires selectionChanged when the index changes.
    void select(int index);
    // Shows a value the program already holds: the same selection as
    // select(), but nothing fires, since there is nothing to write back.
    void showValue(int index);
    int selected() const { return currentIndex(); }
    // The text the list shows ("" with no selection).
    QString shownText() const { return currentIndex() < 0 ? QString() : itemText(currentIndex()); }

    // Editable lists show an edit field whose typed text is never read and
    // never chosen: only picking an entry changes the selection.
    void setTypingAllowed(bool allowed);
    // Digits typed on the closed list pick the entry they name, as a click
    // would ("5", "0" within a second: 50). The open drop-down always
    // moves to the entry typed.
    void setTypeAhead(bool on) { typeAhead_ = on; }
    void showPopup() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void selectionChanged(int index);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onCurrentIndexChanged(int index);
    // The entry that digit `text` and those typed just before it name; -1 for none.
    int typedEntry(const QString& text);
    template <typename F> void quietly(F&& change);

    int shown_ = -1;
    bool quiet_ = false;
    bool quietBeforeReset_ = false;
    bool typeAhead_ = false;
    TypedDigits typed_;
};

} // namespace mokorin::ui
