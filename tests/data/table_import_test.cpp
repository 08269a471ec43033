// The table's columns come from the field map, and a table of text goes
// into the pets whole or not at all.

#include "data/table_columns.h"
#include "data/table_import.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace mokorin;

namespace {

// Runs both steps as one: the text is split into cells, then the cells are written to the pets.
// Text that cannot be split returns its error before the table is touched.
Result<void> applyText(const std::string& text, PetTable& table) {
    const Result<TableText> parsed = parseTableText(text);
    if (!parsed) {
        return parsed.error();
    }
    return applyTableText(*parsed, table);
}

// Every row is a start-up row, not just the first, so raising the count alone gives pets with
// weight 0 and life-stone words of 1.
std::unique_ptr<PetTable> tableOf(int count) {
    auto t = makeStartupTable();
    t->PetCount = static_cast<std::int16_t>(count);
    return t;
}

} // namespace

TEST(TableColumns, EveryNamedFieldButTheRecordLengthAtItsOffset) {
    const auto columns = tableColumns();
    // The one field left out is RecLen, which a table of text can neither show nor set.
    ASSERT_EQ(columns.size(), fieldSites().size() - 1);
    EXPECT_EQ(columns.front().name, "PetNo");
    EXPECT_EQ(columns.back().name, "LSShinka.3");
    EXPECT_EQ(findTableColumn("RecLen"), nullptr);
    // The column that says which pet a row belongs to is handled apart from the fields, so looking
    // it up finds nothing.
    EXPECT_EQ(findTableColumn(PetColumnName), nullptr);
    for (const TableColumn& c : columns) {
        SCOPED_TRACE(c.name);
        // The lookup has to return the column in the list itself, since addresses are compared.
        EXPECT_EQ(findTableColumn(c.name), &c);
        const FieldSite* site = fieldSiteAt(c.offset);
        ASSERT_NE(site, nullptr);
        EXPECT_EQ(c.width, site->field->width);
        // The name's last part is the field's, its number the entry or slot from 1.
        std::string expected(site->field->name);
        // Indexes count from 0 and the names from 1: Chinou in entry 1 is "ShinkaCond.2.Chinou",
        // and slot 2's target is "LSShinka.3".
        if (site->group == FieldGroup::Condition) {
            expected = "ShinkaCond." + std::to_string(site->index + 1) + "." + expected;
        } else if (site->group == FieldGroup::LifeStone) {
            expected += "." + std::to_string(site->index + 1);
        }
        EXPECT_EQ(c.name, expected);
    }
}

TEST(TableColumns, RangesAreTheEditorsLists) {
    struct Case {
        const char* column;
        int low;
        int high;
    };
    // The ranges are for a table of 40 pets. Fields that name a pet end at the count, and only the
    // evolution target allows 0 for none. PetNo is a plain word, not bound to the count.
    const Case cases[] = {
        {"PetNo", 0, 65535},
        {"Weight", 0, 255},
        {"GetupHour", 0, 23},
        {"GetPlace", 0, 255},
        {"Nouryoku", 0, 10},
        {"ShinkaCond.1.ShinkaPet", 0, 40},
        {"ShinkaCond.3.CondFlags", 0, 255},
        {"ShinkaCond.2.Unchi", 0, 7},
        {"LSUse.2", 1, 40},
        {"LSShinka.3", 1, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const TableColumn* column = findTableColumn(c.column);
        ASSERT_NE(column, nullptr);
        const ValueRange r = columnRange(*column, 40);
        EXPECT_EQ(r.low, c.low);
        EXPECT_EQ(r.high, c.high);
        EXPECT_TRUE(valueInRange(*column, c.low, 40));
        EXPECT_TRUE(valueInRange(*column, c.high, 40));
        // One step outside gives -1, 256 or 65536 for some columns. The value is judged as an int
        // before it is cut to the field's width, or 256 would pass as 0.
        EXPECT_FALSE(valueInRange(*column, c.low - 1, 40));
        EXPECT_FALSE(valueInRange(*column, c.high + 1, 40));
    }
}

TEST(TableImport, WritesTheNamedCellsInAnyOrder) {
    auto t = tableOf(3);
    const auto before = std::make_unique<PetTable>(*t);
    // The pet column stands last and pet 3 comes before pet 1, so both columns and rows are
    // matched by name and number and not by position. Pet 2 has no row and must keep its bytes.
    ASSERT_TRUE(applyText("LSUse.3,ShinkaCond.2.Chinou,pet\n2,77,3\n3,0,1\n", *t).ok());

    auto expected = std::make_unique<PetTable>(*before);
    expected->setParamWord(3, lsUseField(2), 2);
    expected->setParamByte(3, condField(1, Cond::Chinou), 77);
    expected->setParamWord(1, lsUseField(2), 3);
    EXPECT_EQ(t->PetParam, expected->PetParam);
}

TEST(TableImport, AValueThePetHoldsIsKeptEvenOutsideItsList) {
    auto t = tableOf(3);
    // Three values outside their lists: hour 30 is above 23, a stone's target of 0 is below 1, and
    // pet 9 is above the count of three. Only a cell that would change the pet is held to the
    // range, so a table holding such values can be written out and read back.
    t->setParamByte(2, Field::GetupHour, 30);
    t->setParamWord(2, lsShinkaField(0), 0);
    t->setParamWord(2, condField(0, Cond::ShinkaPet), 9);
    const auto before = std::make_unique<PetTable>(*t);
    EXPECT_TRUE(applyText("pet,GetupHour,LSShinka.1,ShinkaCond.1.ShinkaPet\n2,30,0,9\n", *t).ok());
    EXPECT_EQ(t->PetParam, before->PetParam);

    // The same values for another pet are refused.
    const Result<void> refused = applyText("pet,GetupHour\n1,30\n", *t);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().flaw, Flaw::OutOfRange);
    EXPECT_EQ(refused.error().detail, "GetupHour");
    EXPECT_EQ(refused.error().value, 30);
    EXPECT_EQ(refused.error().limit, 23);
}

TEST(TableImport, ARefusedTableChangesNoPet) {
    auto t = tableOf(3);
    const auto before = std::make_unique<PetTable>(*t);
    struct Case {
        const char* what;
        const char* text;
        Flaw flaw;
        int line;
        const char* column;
    };
    const Case cases[] = {
        {"a bad cell after good rows", "pet,Weight\n1,5\n2,6\n3,x\n", Flaw::NotWholeNumber, 4,
         "Weight"},
        {"a pet twice", "pet,Weight\n1,5\n1,6\n", Flaw::RepeatedPet, 3, "pet"},
        {"a short row last", "pet,Weight\n1,5\n2\n", Flaw::CellCountDiffers, 3, ""},
        {"nothing at all", "", Flaw::NoPetColumn, 1, "pet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<void> r = applyText(c.text, *t);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().kind, ErrorKind::BadTable);
        EXPECT_EQ(r.error().flaw, c.flaw);
        // For a bad table the error's offset holds the line, not a byte position.
        EXPECT_EQ(r.error().offset, c.line);
        EXPECT_EQ(r.error().detail, c.column);
        // In the first case the rows of pets 1 and 2 are good and come before the bad cell, yet
        // pet 1 must still weigh 0 and not 5. Every cell has to be checked before the first one is
        // written.
        EXPECT_EQ(t->PetParam, before->PetParam);
    }
}

TEST(TableImport, AWrittenTableAppliesToAnotherTableAsItsCopy) {
    auto from = tableOf(4);
    from->setParamByte(2, Field::Weight, 99);
    from->setParamWord(3, Field::PetNo, 3);
    // A byte with its high bit set, which has to come back as 252 and not as a negative number.
    from->setParamByte(4, condField(2, Cond::CondFlags), 0xFC);
    from->setParamWord(4, lsShinkaField(1), 2);
    for (const TableSeparator sep : {TableSeparator::Comma, TableSeparator::Tab}) {
        // A fresh target for each separator, so the second round cannot pass on what the first one
        // wrote.
        auto to = tableOf(4);
        to->setParamWord(1, Field::RecLen, 1234); // not a column: kept
        const Result<void> r = applyText(tableToText(*from, sep), *to);
        ASSERT_TRUE(r.ok());
        for (int p = 1; p <= 4; ++p) {
            // Skips the first two bytes, the record length: it has no column, so the two tables
            // may differ there.
            EXPECT_TRUE(std::equal(from->PetParam[p].begin() + 2, from->PetParam[p].end(),
                                   to->PetParam[p].begin() + 2))
                << "pet " << p;
        }
        EXPECT_EQ(to->paramWord(1, Field::RecLen), 1234);
    }
}
