// Every field the windows edit, as data/field_map.h knows it: each control
// of the main window and the conditions dialog writes one field of the
// model and no other byte, and the parameter table's cell for that field
// writes the same bytes under the same undo step.

#include "main_window_fixture.h"

#include "data/field_map.h"
#include "io/field_captions.h"
#include "ui/conditions_dialog.h"
#include "ui/parameter_columns.h"
#include "ui/parameter_table_model.h"
#include "ui/parameter_table_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QUndoStack>

#include <algorithm>
#include <map>
#include <set>

using namespace mokorin;
using namespace mokorin::test;

namespace {

// One control's choice, as it left the pet's block.
struct Written {
    bool inDialog; // the conditions dialog, which commits its entries as one step
    QString control;
    const PetField* field;
    ParamBlock after;
    QString step;
};

class FieldViewsTest : public MainWindowTest {
  protected:
    static constexpr int Pet = 2;

    // Islands and condition modes share their bytes with bits no control
    // shows (GetPlace 6 and 7, CondFlags 0 and 1): a write must keep them.
    void SetUp() override {
        MainWindowTest::SetUp();
        open(makeFile(QStringLiteral("fields.MKC"), 3, [](PetTable& t) {
            t.setParamByte(Pet, Field::GetPlace, 0xC5);
            for (int k = 0; k < ConditionCount; ++k)
                t.setParamByte(Pet, condField(k, Cond::CondFlags), 0x43);
        }));
        find(QStringLiteral("Combo_Petnum"))->select(Pet - 1);
    }

    const ParamBlock& block() { return pets().PetParam[Pet]; }

    // The field a change wrote: one bit of a shared byte, or a whole field.
    static const PetField* fieldChanged(const ParamBlock& before, const ParamBlock& after) {
        for (int i = 0; i < ParamBytes; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (before[at] != after[at]) {
                const PetField* bit =
                    petField(i, static_cast<std::uint8_t>(before[at] ^ after[at]));
                return bit ? bit : petField(i);
            }
        }
        return nullptr;
    }

    // Runs `choose`, records what it wrote, and takes the step back.
    void record(std::vector<Written>& out, bool inDialog, const QString& control,
                const std::function<void()>& choose) {
        const ParamBlock before = block();
        choose();
        Written w{inDialog, control, fieldChanged(before, block()), block(),
                  doc->history().undoText()};
        EXPECT_NE(w.field, nullptr) << control.toStdString() << " wrote nothing known";
        if (w.field) {
            // Nothing but the field itself changed: of a shared byte, its bit.
            for (int i = 0; i < ParamBytes; ++i) {
                const auto at = static_cast<std::size_t>(i);
                const bool own = i >= w.field->offset && i < w.field->offset + w.field->width;
                const int kept = !own ? 0xFF : w.field->bit ? ~w.field->bit & 0xFF : 0;
                EXPECT_EQ((before[at] ^ w.after[at]) & kept, 0)
                    << control.toStdString() << " byte " << i;
            }
        }
        doc->history().undo();
        EXPECT_EQ(block(), before) << control.toStdString();
        out.push_back(std::move(w));
    }

    static void chooseAnother(ui::SelectList* list) {
        list->select(list->selected() == list->count() - 1 ? 0 : list->count() - 1);
    }

    ui::Form2* openDialog() {
        QTest::mouseClick(window->Command1, Qt::LeftButton); // 条件設定
        const auto open = window->findChildren<ui::Form2*>();
        return open.isEmpty() ? nullptr : open.front();
    }
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // Every list and check box of the main window (the pet number aside) and
    // every list of the conditions dialog, each choosing another value once.
    std::vector<Written> writeThroughEveryControl() {
        std::vector<Written> out;
        for (ui::SelectList* list : window->findChildren<ui::SelectList*>()) {
            if (list->objectName() != QStringLiteral("Combo_Petnum"))
                record(out, false, list->objectName(), [list] { chooseAnother(list); });
        }
        for (QCheckBox* box : window->findChildren<QCheckBox*>())
            record(out, false, box->objectName(), [box] { box->click(); });
        QStringList dialogLists;
        if (ui::Form2* dialog = openDialog()) {
            for (const ui::SelectList* list : dialog->findChildren<ui::SelectList*>())
                dialogLists << list->objectName();
            dialog->close();
            settle();
        }
        EXPECT_EQ(dialogLists.size(), 15 * ConditionCount);
        for (const QString& name : dialogLists) {
            record(out, true, name, [&] {
                ui::Form2* dialog = openDialog();
                ASSERT_NE(dialog, nullptr);
                chooseAnother(dialog->findChild<ui::SelectList*>(name));
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command1")),
                                  Qt::LeftButton); // 設定する
                settle();
            });
        }
        return out;
    }
};

} // namespace

TEST_F(FieldViewsTest, EveryFieldTheWindowsEditIsInTheFieldModelOnceWithItsCaption) {
    const std::vector<Written> written = writeThroughEveryControl();
    const std::span<const PetField* const> edited = editedFields();
    // One control a field in each window; the evolution targets are in both.
    std::map<std::pair<bool, const PetField*>, QString> seen;
    std::set<const PetField*> fields;
    for (const Written& w : written) {
        if (!w.field)
            continue;
        SCOPED_TRACE(w.control.toStdString());
        EXPECT_TRUE(std::ranges::count(edited, w.field) == 1) << w.field->name;
        EXPECT_FALSE(fieldCaption(*w.field).isEmpty()) << w.field->name;
        const auto [at, isNew] = seen.emplace(std::pair(w.inDialog, w.field), w.control);
        EXPECT_TRUE(isNew) << "also written by " << at->second.toStdString();
        fields.insert(w.field);
    }
    EXPECT_EQ(fields.size(), edited.size()) << "a field no control writes";

    // The table: a column for each of the same fields, under its caption.
    std::vector<const PetField*> columns;
    for (const ui::ParamColumn& c : ui::parameterColumns()) {
        columns.push_back(c.field);
        EXPECT_EQ(c.caption, fieldCaption(*c.field));
        EXPECT_EQ(ui::columnCaptioned(c.caption), &c) << c.field->name;
    }
    EXPECT_EQ(columns, std::vector<const PetField*>(edited.begin(), edited.end()));
    for (const PetField& f : petFields())
        EXPECT_EQ(petField(f.offset, f.bit), &f) << f.name;
}

TEST_F(FieldViewsTest, AWindowsControlAndTheTablesCellWriteTheSameBytesAndStep) {
    const std::vector<Written> written = writeThroughEveryControl();
    window->mnuParamTable->trigger();
    ui::ParameterTableWindow* table = ui::ParameterTableWindow::current();
    ASSERT_NE(table, nullptr);
    const auto& columns = ui::parameterColumns();
    for (const Written& w : written) {
        if (!w.field)
            continue;
        SCOPED_TRACE(w.control.toStdString());
        const auto column = std::ranges::find(columns, w.field, &ui::ParamColumn::field);
        ASSERT_NE(column, columns.end());
        const QModelIndex cell =
            table->model()->index(Pet - 1, ui::ParameterTableModel::FirstParam +
                                               static_cast<int>(column - columns.begin()));
        const int value = readField(w.after, *w.field);
        const bool check = column->show == ui::ColumnShow::Check;
        const ParamBlock before = block();
        EXPECT_TRUE(table->model()->setData(
            cell, check ? QVariant(value ? Qt::Checked : Qt::Unchecked) : QVariant(value),
            check ? Qt::CheckStateRole : Qt::EditRole));
        EXPECT_EQ(block(), w.after);
        if (w.inDialog) {
            EXPECT_EQ(w.step, QStringLiteral("進化条件"));
        } else {
            EXPECT_EQ(doc->history().undoText(), w.step);
        }
        EXPECT_EQ(doc->history().undoText(), fieldStepName(*w.field));
        doc->history().undo();
        EXPECT_EQ(block(), before);
    }
    delete table;
}
