// Data packs: the rows of one table as a text file, to be handed to other users.

#include "controls/buttons.h"
#include "controls/inputs.h"
#include "functions/messages.h"
#include "functions/setup.h"
#include "functions/windows.h"
#include "runtime/grid/text_files.h"
#include "runtime/shell/look.h"
#include "runtime/storage/files.h"
#include "windows/collectibles/catalogue.h"
#include "windows/collectibles/grids.h"
#include "windows/common/grid_window.h"
#include "windows/postal/grids.h"
#include "windows/rates/grids.h"
#include "windows/records/grids.h"

#include <QFileInfo>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>

namespace {

struct PackKind {
    QString exportName;
    QString importName;
    const GridDefinition* exportGrid;
    const GridDefinition* importGrid;
    QString picture;
};

const std::vector<PackKind> packKinds{
    {"我的收藏品", "收藏品", &d_scpexp, &d_scpimp, "Picture!"},
    {"利率", "利率", &d_rate, &d_rate, "format-number-percent"},
    {"外汇", "外汇", &d_wh, &d_wh, "view-currency-list"},
    {"邮资表", "邮资表", &d_postage2, &d_postage, "mail-message"},
    {"EMS邮资表", "EMS邮资表", &d_emspg, &d_emspg, "mail-send"},
    {"邮票公司", "邮票公司", &d_ypgs, &d_ypgs, "view-bank"},
};

/// Any other name means the collectibles.
const PackKind& kindCalled(const QString& name, QString PackKind::*field)
{
    const auto found = std::ranges::find(packKinds, name, field);
    return found == packKinds.end() ? packKinds.front() : *found;
}

/// Makes the table and the columns that an older database may lack.
void prepareTables()
{
    f_ypgs();
    collectibles::addDetailColumns(sqlca);
}

/// Writes what its grid holds to a pack. It never writes to the database.
class w_scpexp : public Window {
public:
    w_scpexp() : Window(Modal, "资料库文件制作工具")
    {
        auto* rb_2 = add<QRadioButton>("rb_2", "手工输入新记录(&M)");
        auto* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
        auto* cb_2 = add<uo_cb_exit>("cb_2");
        auto* shl_1 = add<Link>("shl_1", gs_url1);
        QLabel* st_1 = label("st_1", collectibles::sharingInvitation(gs_email));
        layOut(Column{
            Row{Group(group("gb_1", "选项"), Row{rb_1, rb_2}), Group(group("gb_3", "请选择:"), ddlb_1), stretch,
                Column{cb_1, cb_2}},
            growing(Group(group("gb_2", "记录"), dw_1)),
            st_1,
            shl_1,
        });
        setTabOrder({rb_1, rb_2, ddlb_1, cb_1, dw_1, cb_2});
        resize(1000, 580);
        st_1->setWordWrap(true);
        setTextColour(st_1, colours::accent);
        shl_1->setAddress(gs_url1);
        shl_1->setVisible(!gs_url1.isEmpty());
        rb_1->setChecked(true);
        ddlb_1->setColumns(18);
        for (const PackKind& kind : packKinds)
            ddlb_1->addItem(kind.exportName);

        on(ddlb_1, &DropDown::chosen, [this] { showKind(); });
        onClick(rb_1, [this] { fill(); });
        onClick(rb_2, [this] { fill(); });
        onClick(cb_1, [this] {
            exportGrid(*dw_1, {"保存资料库文件", "资料库文件格式(*.txt)", {"txt"}},
                       [this] { return asText(dw_1->model()); });
        });
    }

private:
    void opened(const Arguments& arguments) override
    {
        f_centerwin(this);
        prepareTables();
        ddlb_1->setText(kindCalled(arguments.value(0), &PackKind::exportName).exportName);
        showKind();
    }

    void showKind()
    {
        setWindowTitle("资料库文件制作工具 - " + ddlb_1->text());
        dw_1->setDefinition(*kindCalled(ddlb_1->text(), &PackKind::exportName).exportGrid);
        fill();
    }

    void fill()
    {
        if (rb_1->isChecked()) {
            dw_1->retrieve({""});
        } else {
            dw_1->clear();
            dw_1->addRow();
        }
    }

    QRadioButton* rb_1 = add<QRadioButton>("rb_1", "已保存的记录(&C)");
    uo_ddlb* ddlb_1 = add<uo_ddlb>("ddlb_1", DropDown::PickedOnly); // kind
    uo_datagrid* dw_1 = add<uo_datagrid>("dw_1", d_scpexp);
};

/// Reads packs into its grid, and adds the grid's rows to their table.
class w_scpimp : public GridWindow {
public:
    w_scpimp() : GridWindow(Modal, "导入资料库", {}, d_scpimp)
    {
        auto* cb_1 = add<uo_commandbutton>("cb_1", "保存(&S)");
        auto* cb_2 = add<uo_cb_exit>("cb_2");
        auto* cb_3 = add<uo_commandbutton>("cb_3", "选择文件...");
        auto* cb_4 = add<uo_commandbutton>("cb_4", "删除(&D)");
        auto* shl_1 = add<Link>("shl_1", "下载资料库文件");
        QLabel* st_1 = label("st_1", "↓第一步：");
        QLabel* st_2 = label("st_2", "↓第二步：");
        layOut(Row{lv_1, growing(dw_1), Column{st_2, cb_1, cb_4, cb_2, stretch, st_1, cb_3, shl_1}});
        setTabOrder({dw_1, cb_1, cb_2, cb_4, cb_3, lv_1});
        resize(1040, 540);
        for (QLabel* step : {st_1, st_2})
            setTextColour(step, colours::accent);
        shl_1->setAddress(gs_url1);

        std::vector<ListBox::Entry> entries;
        for (const PackKind& kind : packKinds)
            entries.push_back({.text = kind.importName, .picture = kind.picture});
        lv_1->setIconSize({22, 22});
        lv_1->setEntries(entries);

        tooltip.addtool(dw_1, "这里的内容保存后将会被添加到资料库中，您也可以自行修改");
        tooltip.addtool(cb_1, "第二步：点击这里保存左边显示的新资料");
        tooltip.addtool(cb_2, "点击这里退出");
        tooltip.addtool(cb_3, "第一步：点击这里选择资料库文件");
        tooltip.addtool(shl_1, "点击这里下载资料库文件");
        tooltip.addtool(lv_1, "点击这里选择资料库类型");

        on(lv_1, &ListBox::chosen, [this](int index, int before) { chooseKind(index, before); });
        onClick(cb_1, [this] { saveAndClose(); });
        onClick(cb_3, [this] { readPack(); });
        onClick(cb_4, [this] {
            if (deleteSelectedRows(*dw_1, {Answer::No}))
                store(Success::Silent);
        });
    }

private:
    void opened(const Arguments& arguments) override
    {
        f_centerwin(this);
        prepareTables();
        showKind(kindCalled(arguments.value(0), &PackKind::importName));
    }

    void showKind(const PackKind& kind)
    {
        setWindowTitle("导入资料库 - " + kind.importName);
        dw_1->setDefinition(*kind.importGrid);
        dw_1->setHint("请先点击“选择文件...”，读入一个资料库文件");
    }

    void chooseKind(int index, int before)
    {
        if (!dw_1->hasChanges()
            || ask(gs_appname, unsavedChangesQuestion, Icon::Exclamation, Choices::YesNo, Answer::No) == Answer::No)
            return showKind(packKinds.at(index));
        lv_1->select(before);
        saveAndClose();
    }

    void saveAndClose()
    {
        if (store(Success::Announced))
            close();
    }

    /// An open catalogue shows what is added, and the categories that come with it.
    bool store(Success success)
    {
        const bool saved = saveGrid(*dw_1, success, [this](const QString& cause) { return firstDuplicate(cause); });
        if (saved)
            tellStored(dw_1->lastSaved());
        return saved;
    }

    /// Where the database refused a row for a key that another has, the first such row and its key: one that is stored,
    /// or one that an earlier row of the grid has.
    QString firstDuplicate(const QString& cause) const
    {
        static const QRegularExpression keyColumns(R"(UNIQUE constraint failed: ([\w., ]+))");
        const QRegularExpressionMatch found = keyColumns.match(cause);
        if (!found.hasMatch())
            return {};
        const GridDefinition& definition = dw_1->definition();
        std::vector<int> key;
        QStringList conditions;
        for (const QString& name : found.captured(1).split(", ")) {
            const QString column = name.section(u'.', -1);
            const auto at = std::ranges::find(definition.columns, column, &GridColumn::name);
            if (at == definition.columns.end())
                return {};
            key.push_back(int(at - definition.columns.begin()));
            conditions << column + " = ?";
        }
        const GridModel& rows = dw_1->model();
        const QString stored = "select 1 from " + definition.table + " where " + conditions.join(" and ") + " limit 1";
        QSet<QString> earlier;
        for (int row = 0; row < rows.rowCount(); ++row) {
            Values values;
            QStringList named;
            for (const int column : key) {
                values.push_back(rows.value(row, column));
                named << "“" + definition.columns[column].heading + "”为“" + rows.shown(row, column) + "”";
            }
            // A key with NULL in it is no duplicate, as the database counts them.
            const QString identity = named.join(u'\t');
            if (rows.isStored(row) || std::ranges::any_of(values, &Value::isNull)) {
                earlier.insert(identity);
                continue;
            }
            if (sqlca.select(stored, values).empty() && !earlier.contains(identity)) {
                earlier.insert(identity);
                continue;
            }
            return QString("\n第一条重复的是表格的第 %1 行：%2。").arg(row + 1).arg(named.join("，"));
        }
        return {};
    }

    void readPack()
    {
        const std::optional<QString> path = askFileToOpen("选择导入文件", "TXT 文件(*.txt);;所有文件(*)");
        if (!path)
            return;
        // The file is held whole while it is read.
        constexpr qint64 largestPackMb = 512;
        if (const qint64 size = QFileInfo(*path).size(); size > largestPackMb << 20)
            return refuse(QString("文件太大（%1 MB），资料库文件最大为 %2 MB，没有读入: %3")
                              .arg(size >> 20)
                              .arg(largestPackMb)
                              .arg(*path));
        const FileRead read = readRegularFile(*path, largestPackMb << 20);
        if (!read.bytes)
            return refuse("这个文件" + read.fault + "，没有读入: " + *path);
        const std::optional<QByteArray>& bytes = read.bytes;
        // Read once to see that every line will do, and again into the grid, so that the rows are held but there.
        ReadText pack = readPack(*bytes, std::nullopt, [](Values&&) {});
        if (pack.doubt) {
            const std::optional<Encoding> chosen = askEncoding(*pack.doubt);
            if (!chosen)
                return;
            pack = readPack(*bytes, chosen, [](Values&&) {});
        }
        if (const QString problem = problemOf(pack); !problem.isEmpty())
            return refuse(problem);
        std::vector<Values> rows;
        const auto addRows = [&] {
            dw_1->model().addRows(rows);
            rows.clear();
        };
        readPack(*bytes, pack.encoding, [&](Values&& row) {
            constexpr size_t rowsAtOnce = 4096;
            rows.push_back(std::move(row));
            if (rows.size() == rowsAtOnce)
                addRows();
        });
        addRows();
    }

    static void refuse(const QString& problem)
    {
        sqlca.setError(problem);
        f_dbmsgbox("错误", "E00080", "s");
    }

    ReadText readPack(const QByteArray& bytes, std::optional<Encoding> encoding,
                      const std::function<void(Values&&)>& take) const
    {
        const BusyPointer busy;
        return readText(bytes, dw_1->definition(), encoding, take);
    }

    /// The whole file or nothing of it: what is wrong with it, and where.
    QString problemOf(const ReadText& pack) const
    {
        if (!pack.badLine)
            return {};
        const qsizetype line = *pack.badLine;
        const auto columns = qsizetype(dw_1->definition().columns.size());
        QString problem;
        switch (pack.fault) {
        case ReadText::Fault::OtherEncoding:
            return QString("这个文件是 %1 编码的，但第 %2 行不是，整个文件都没有读入。")
                .arg(nameOf(pack.encoding))
                .arg(line);
        case ReadText::Fault::NoText:
            problem = QString("第 %1 行不是 %2 编码的文字").arg(line).arg(nameOf(pack.encoding));
            break;
        case ReadText::Fault::TooFewValues:
            problem =
                QString("第 %1 行只有 %2 项，这一类资料库的每一行有 %3 项").arg(line).arg(pack.valueCount).arg(columns);
            break;
        case ReadText::Fault::TooManyValues:
            problem =
                QString("第 %1 行有 %2 项，这一类资料库的每一行只有 %3 项").arg(line).arg(pack.valueCount).arg(columns);
            break;
        case ReadText::Fault::CutShort:
            problem = QString("第 %1 行没有结尾的换行，文件在这一行中间就结束了，可能不完整").arg(line);
            break;
        case ReadText::Fault::BadValue: {
            const GridColumn& column = dw_1->definition().columns.at(pack.badColumn);
            const QString why = column.whatItTakes();
            problem = QString("第 %1 行的“%2”不能接受“%3”").arg(line).arg(column.heading, pack.badValue)
                      + (why.isEmpty() ? "" : "：" + why);
            break;
        }
        case ReadText::Fault::None:
            break;
        }
        return "文件的" + problem + "。整个文件都没有读入。";
    }

    static QString nameOf(Encoding encoding) { return encoding == Encoding::Gbk ? "GBK" : "UTF-8"; }

    /// Nothing if the user would rather not read the file.
    static std::optional<Encoding> askEncoding(const ReadText::Doubt& doubt)
    {
        const auto shown = [](const QString& line) {
            constexpr qsizetype most = 24;
            const QString text = QString(line).replace(u'\t', u' ');
            return text.size() > most ? text.left(most) + "…" : text;
        };
        const QString question = QString("看不出这个文件是 GBK 还是 UTF-8 编码的。它的第 %1 行\n按 GBK 读作“%2”，\n"
                                         "按 UTF-8 读作“%3”。\n\n是否按 GBK 读入？选“否”按 UTF-8 读入。")
                                     .arg(doubt.line)
                                     .arg(shown(doubt.asGbk), shown(doubt.asUtf8));
        switch (ask(gs_appname, question, Icon::Question, Choices::YesNoCancel, Answer::Yes)) {
        case Answer::Yes:
            return Encoding::Gbk;
        case Answer::No:
            return Encoding::Utf8;
        default:
            return std::nullopt;
        }
    }

    ListBox* lv_1 = add<ListBox>("lv_1"); // kind
};

const WindowClass<w_scpexp> exportClass("w_scpexp");
const WindowClass<w_scpimp> importClass("w_scpimp");

} // namespace
