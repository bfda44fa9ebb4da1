#pragma once

#include "runtime/values/text.h"
#include "tests/support/fixture.h"

class Collectibles : public Fixture {
protected:
    static void addItem(const QString& kind, const QString& category, const QString& number, const QString& name,
                        int held = 0, const Decimal& bought = 0, const Decimal& price = 0)
    {
        put("scp", {{"cpzl", kind},
                    {"cptype", category},
                    {"bh", number},
                    {"scname", name},
                    {"num", held},
                    {"jin", bought},
                    {"sj", price}});
    }

    static void addThreeItems()
    {
        addItem("邮票", "T票", "T46", "庚申年", 2, 800, 1800.5_d);
        addItem("邮票", "J票", "J94", "梅兰芳", 0, 0, 65);
        addItem("钱币", "纪念币", "JN1", "建国35周年", 3, 100, 150);
    }

    /// The values of a pack's lines, as many as each line begins with, and the rest of the fields empty, in GBK.
    static QByteArray packOf(const QString& lines, int fields = itemFields)
    {
        QString pack;
        for (const QString& line : lines.split(u'\n', Qt::SkipEmptyParts)) {
            const QString values = QString(line).remove(u'\r');
            pack += values + QString(fields - 1 - values.count(u'\t'), u'\t') + "\r\n";
        }
        return gbk::encode(pack);
    }
    static constexpr int itemFields = 19;

    static Driver sheetOn(const QString& entry)
    {
        const Driver w = open("w_scp");
        w.pick("plb_1", entry);
        return w;
    }

    /// Renames the category chosen in the sheet's side list, and cancels the sheet's question about its pending edits.
    void renameKeepingEdits(const Driver& sheet, const QString& to)
    {
        sheet.chooseFromPopup("plb_1", "m_updsctype");
        window("w_updcptype").type("ddlb_2", to);
        answer({Answer::Yes, Answer::Cancel});
        window("w_updcptype").click("cb_1");
    }
};
