#include "storage/projectdatabasecheck.h"

#include "storage/schema.h"
#include "storage/sqlitehandle.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace {

QString checkText(const char *text)
{
    return QCoreApplication::translate("ProjectImport", text);
}

// The handler runs every kStepsPerCall virtual machine steps; a statement is
// stopped after the budget of calls, far beyond what the checks of a sound file
// of the largest allowed size need, but short of a query that never ends. A
// log of realistic sentences filling 1 GiB (7.5 million rows) needs about
// 338,000 calls for its value scan and 113,000 for the integrity check.
constexpr int kStepsPerCall = 1000;
constexpr int kDefaultCallBudget = 1000000;
// Atomic only because checks run on worker threads; tests set it between checks.
std::atomic<int> s_callBudget{kDefaultCallBudget};

// What the running statement may still spend, and the caller's wish to stop,
// which another thread may set at any time.
struct Budget
{
    int calls = 0;
    const std::atomic<bool> *cancel = nullptr;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

int stopWhenSpent(void *data)
{
    Budget &budget = *static_cast<Budget *>(data);
    return --budget.calls < 0 || budget.cancelled() ? 1 : 0;
}

// One statement under a fresh budget; false when it failed or was stopped
// (then the calls are below 0, or the check was cancelled).
bool run(QSqlQuery &query, const QString &sql, Budget &budget)
{
    budget.calls = s_callBudget.load(std::memory_order_relaxed);
    return !budget.cancelled() && query.exec(sql);
}

QString cancelledText()
{
    return checkText("the import was cancelled");
}

QString failure(const Budget &budget)
{
    if (budget.cancelled())
        return cancelledText();
    return budget.calls < 0 ? checkText("checking its database took too long")
                            : checkText("its database is damaged");
}

// A stored statement as SQLite splits it: blanks and comments only separate,
// names may be quoted ("x", [x], `x`).
struct Token
{
    enum Kind { Word, Quoted, Number, Text, Mark };
    Kind kind;
    QString text;  // a quoted name without its quotes
};

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// As SQLite reads names: every character beyond ASCII belongs to one.
bool isWordStart(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u >= 0x80;
}

bool isWordPart(QChar c)
{
    return isWordStart(c) || isDigit(c) || c == QLatin1Char('$');
}

// `odd` is set by what the application never writes in a schema: a quote left
// open, a control character or one beyond ASCII.
QList<Token> tokenize(const QString &sql, bool &odd)
{
    QList<Token> tokens;
    const int size = sql.size();
    int i = 0;
    const auto until = [&](int from, QChar close) {
        const int end = sql.indexOf(close, from);
        odd = odd || end < 0;
        return end < 0 ? size : end;
    };
    while (i < size) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < size ? sql.at(i + 1) : QChar();
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\f')
            || c == QLatin1Char('\r')) {
            ++i;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            const int end = sql.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? size : end + 1;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? size : end + 2;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('\'')) {
            // A doubled quote stands for itself.
            QString text;
            int at = i + 1;
            for (;;) {
                const int end = until(at, c);
                text += sql.midRef(at, end - at);
                if (end + 1 < size && sql.at(end + 1) == c) {
                    text += c;
                    at = end + 2;
                    continue;
                }
                i = end + 1;
                break;
            }
            tokens.append({c == QLatin1Char('\'') ? Token::Text : Token::Quoted, text});
        } else if (c == QLatin1Char('[')) {
            const int end = until(i + 1, QLatin1Char(']'));
            tokens.append({Token::Quoted, sql.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (isWordStart(c)) {
            int end = i + 1;
            while (end < size && isWordPart(sql.at(end)))
                ++end;
            tokens.append({Token::Word, sql.mid(i, end - i)});
            i = end;
        } else if (isDigit(c)) {
            // Whatever follows the digits belongs to the number ("0x1f", "1.5e3").
            int end = i + 1;
            while (end < size && (isWordPart(sql.at(end)) || sql.at(end) == QLatin1Char('.')))
                ++end;
            tokens.append({Token::Number, sql.mid(i, end - i)});
            i = end;
        } else {
            tokens.append({Token::Mark, QString(c)});
            ++i;
        }
    }
    for (const Token &token : qAsConst(tokens)) {
        for (const QChar c : token.text)
            odd = odd || c.unicode() >= 0x80 || c.unicode() < 0x20;
    }
    return tokens;
}

struct Column
{
    QString name;
    QString type;          // empty in an index
    bool key = false;      // "primary key"
    bool zero = false;     // "default 0"
};

// What a stored CREATE statement makes, as far as this check needs to know.
struct Statement
{
    enum Kind { Table, Index, View, Trigger, Virtual, Other };
    Kind kind = Other;
    // In one of the few forms the application writes: "create table
    // <name>(<column> <type> [primary key] [default 0],...)" or "create index
    // <name> on <table>(<column>,...)", nothing before, between or after.
    bool plain = false;
    bool check = false;      // a CHECK constraint, however placed
    bool generated = false;  // a column computed from an expression
    QString name;
    QString table;           // of an index
    QList<Column> columns;
};

bool sameWord(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

Statement parse(const QString &sql)
{
    Statement statement;
    bool odd = false;
    const QList<Token> tokens = tokenize(sql, odd);
    const int count = tokens.size();
    const auto word = [&](int at, const char *text) {
        return at < count && tokens.at(at).kind == Token::Word && sameWord(tokens.at(at).text, text);
    };
    const auto mark = [&](int at, char text) {
        return at < count && tokens.at(at).kind == Token::Mark && tokens.at(at).text == QLatin1Char(text);
    };
    const auto isName = [&](int at) {
        return at < count && (tokens.at(at).kind == Token::Word || tokens.at(at).kind == Token::Quoted);
    };

    int i = 0;
    if (!word(i++, "create"))
        return statement;
    const bool temporary = word(i, "temp") || word(i, "temporary");
    if (temporary)
        ++i;
    if (word(i, "view") || word(i, "trigger")) {
        statement.kind = word(i, "view") ? Statement::View : Statement::Trigger;
        return statement;
    }
    if (word(i, "virtual")) {
        statement.kind = Statement::Virtual;
        return statement;
    }
    const bool unique = word(i, "unique");
    if (unique)
        ++i;
    if (word(i, "index")) {
        statement.kind = Statement::Index;
    } else if (!unique && word(i, "table")) {
        statement.kind = Statement::Table;
        for (const Token &token : tokens) {
            if (token.kind != Token::Word)
                continue;
            statement.check = statement.check || sameWord(token.text, "check");
            statement.generated =
                statement.generated || sameWord(token.text, "generated") || sameWord(token.text, "as");
        }
    } else {
        return statement;
    }
    ++i;
    if (word(i, "if") && word(i + 1, "not") && word(i + 2, "exists"))
        i += 3;
    if (!isName(i))
        return statement;
    statement.name = tokens.at(i++).text;
    if (statement.kind == Statement::Index) {
        if (!word(i++, "on") || !isName(i))
            return statement;
        statement.table = tokens.at(i++).text;
    }
    if (!mark(i++, '('))
        return statement;
    for (;;) {
        if (!isName(i))
            return statement;
        Column column;
        column.name = tokens.at(i++).text;
        if (statement.kind == Statement::Table) {
            if (i >= count || tokens.at(i).kind != Token::Word)
                return statement;
            column.type = tokens.at(i++).text;
            if (word(i, "primary") && word(i + 1, "key")) {
                column.key = true;
                i += 2;
            }
            if (word(i, "default")) {
                const bool zero = i + 1 < count && tokens.at(i + 1).kind == Token::Number
                    && tokens.at(i + 1).text == QLatin1String("0");
                if (!zero)
                    return statement;
                column.zero = true;
                i += 2;
            }
        }
        statement.columns.append(column);
        if (mark(i, ',')) {
            ++i;
            continue;
        }
        if (!mark(i++, ')'))
            return statement;
        break;
    }
    statement.plain = !odd && !temporary && !unique && i == count;
    return statement;
}

// The application's own statement for a table or its index, parsed once. The
// grammar must read it whole, or every project of our own would be refused.
// All are parsed at the first call, so checks on several threads only read.
const Statement &ownStatement(const QString &sql)
{
    static const QHash<QString, Statement> parsed = [] {
        QHash<QString, Statement> result;
        for (const QString &own : ownCreateStatements()) {
            const Statement statement = parse(own);
            if (!statement.plain)
                qCritical() << "Error: the database check cannot read this system's own statement:" << own;
            Q_ASSERT_X(statement.plain, "ownStatement",
                       "the check's grammar must read every statement of this system");
            result.insert(own, statement);
        }
        return result;
    }();
    // Not one of ours: matches nothing, so the entry is refused.
    static const Statement none;
    const auto it = parsed.constFind(sql);
    return it == parsed.constEnd() ? none : *it;
}

const Column *findColumn(const QList<Column> &columns, const QString &name, int from = 0)
{
    for (int i = from; i < columns.size(); ++i) {
        if (columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return &columns.at(i);
    }
    return nullptr;
}

// The table as the application makes it: "id integer primary key" first, then
// any of its declared columns in their declared types, each once. Older files
// lack some, and columns added to them later stand at the end.
bool isOwnTable(const Statement &table)
{
    const QString sql = createTableSql(table.name);
    if (sql.isEmpty() || !table.plain || table.columns.isEmpty())
        return false;
    const QList<Column> &declared = ownStatement(sql).columns;
    const Column &id = table.columns.first();
    if (!sameWord(id.name, "id") || !sameWord(id.type, "integer") || !id.key || id.zero)
        return false;
    QSet<QString> seen;
    for (int i = 1; i < table.columns.size(); ++i) {
        const Column &column = table.columns.at(i);
        const Column *own = findColumn(declared, column.name, 1);
        if (!own || column.key || seen.contains(column.name.toLower())
            || column.type.compare(own->type, Qt::CaseInsensitive) != 0 || (column.zero && !own->zero))
            return false;
        seen.insert(column.name.toLower());
    }
    return true;
}

bool isOwnIndex(const Statement &index)
{
    const QString sql = createIndexSql(index.table);
    if (sql.isEmpty() || !index.plain)
        return false;
    const Statement &own = ownStatement(sql);
    if (index.name != own.name || index.columns.size() != own.columns.size())
        return false;
    for (int i = 0; i < own.columns.size(); ++i) {
        if (index.columns.at(i).name.compare(own.columns.at(i).name, Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// What is wrong with a schema entry, from the least to the most serious.
enum class Fault { None, Table, Object, Index, Generated, Check, Virtual, ViewOrTrigger };

QString faultText(Fault fault, const QString &table)
{
    switch (fault) {
    case Fault::None:
        break;
    case Fault::Table:
        return checkText("its table %1 is not as this system makes it").arg(table);
    case Fault::Object:
        return checkText("its database holds objects this system does not make");
    case Fault::Index:
        return checkText("its database holds an index this system does not make");
    case Fault::Generated:
        return checkText("its database holds a generated column");
    case Fault::Check:
        return checkText("its database holds a CHECK constraint");
    case Fault::Virtual:
        return checkText("its database holds a virtual table");
    case Fault::ViewOrTrigger:
        return checkText("its database holds views or triggers");
    }
    return QString();
}

// SQLite runs the stored text, whatever the other columns of the entry say, so
// the text is judged and the entry's type and names must agree with it.
Fault judge(const QString &type, const QString &name, const QString &table, const Statement &statement)
{
    if (type == QLatin1String("view") || type == QLatin1String("trigger"))
        return Fault::ViewOrTrigger;
    switch (statement.kind) {
    case Statement::View:
    case Statement::Trigger:
        return Fault::ViewOrTrigger;
    case Statement::Virtual:
        return Fault::Virtual;
    case Statement::Other:
        return Fault::Object;
    case Statement::Index:
        return type == QLatin1String("index") && name == statement.name && table == statement.table
                && isOwnIndex(statement)
            ? Fault::None
            : Fault::Index;
    case Statement::Table:
        break;
    }
    if (statement.check)
        return Fault::Check;
    if (statement.generated)
        return Fault::Generated;
    if (createTableSql(statement.name).isEmpty() || type != QLatin1String("table") || name != statement.name
        || table != statement.name)
        return Fault::Object;
    return isOwnTable(statement) ? Fault::None : Fault::Table;
}

// The schema is read as text and judged here: SQLite has parsed it to answer,
// but nothing of it is run. The tables found sound go to `tables`.
QString schemaProblem(QSqlQuery &query, Budget &budget, QList<Statement> &tables)
{
    if (!run(query, QStringLiteral("select type, name, tbl_name, sql from sqlite_master"), budget))
        return failure(budget);
    Fault worst = Fault::None;
    QString worstTable;
    bool versionName = false;
    while (worst != Fault::ViewOrTrigger && query.next()) {
        const QString type = query.value(0).toString();
        const QString name = query.value(1).toString();
        const Statement statement = parse(query.value(3).toString());
        const Fault fault = judge(type, name, query.value(2).toString(), statement);
        if (fault > worst) {
            qWarning() << "Received database entry refused:" << type << name.left(100);
            worst = fault;
            worstTable = statement.name;
        }
        if (fault == Fault::None && statement.kind == Statement::Table) {
            tables.append(statement);
            if (name == QLatin1String("tbl_version"))
                versionName = findColumn(statement.columns, QStringLiteral("name"));
        }
    }
    if (budget.calls < 0 || query.lastError().isValid())
        return failure(budget);
    if (worst != Fault::None)
        return faultText(worst, worstTable);
    if (!versionName)
        return checkText("it holds no project database");
    return QString();
}

// The longest value this system stores is an event's address, three names of
// at most 32,767 UTF-16 units (a line edit's limit) joined by dashes. A unit
// takes up to 3 bytes of UTF-8 (a surrogate pair 4), so such an address takes
// up to 294,905 bytes (196,610 in a UTF-16 file); the bound leaves room above
// that. Every other text is shorter (names, remarks, bus replies of a few
// hundred bytes; pictures are files), and it writes no blobs. A longer value
// came from elsewhere, and each read of it would hold the screen. Counted in
// bytes as stored: SQLite's length() counts characters only up to a NUL, and a
// run of stray UTF-8 continuation bytes as one.
constexpr int kMaxValueBytes = 384 * 1024;

// The application reads row ids as 32-bit integers; a file whose ids reach
// near that would give every later row one it cannot read (from 2^63 - 1 on,
// SQLite picks them at random). This leaves a billion rows of room; a log that
// keeps 30 days of sentences never comes near.
constexpr qint64 kMaxRowId = qint64(1) << 30;

QString quoted(const QString &text, QChar quote)
{
    return quote + QString(text).replace(quote, QString(2, quote)) + quote;
}

// What refuses a value: 0 nothing, 1 its length in bytes as stored, 2 a NUL
// in a text or blob. SQLite's own length() counts characters only up to a NUL,
// and a run of stray UTF-8 continuation bytes as one; a function of ours looks
// at the bytes and, with all of a row's values in one call, keeps the scan's
// statement short.
enum ValueFault { ValueSound = 0, ValueTooLong = 1, ValueHoldsNul = 2 };

void valueFaultFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    int fault = ValueSound;
    for (int i = 0; i < count && fault == ValueSound; ++i) {
        const int type = sqlite3_value_type(values[i]);
        if (type != SQLITE_TEXT && type != SQLITE_BLOB)
            continue;
        const void *bytes = type == SQLITE_TEXT ? static_cast<const void *>(sqlite3_value_text(values[i]))
                                                : sqlite3_value_blob(values[i]);
        const int size = sqlite3_value_bytes(values[i]);
        if (size > kMaxValueBytes)
            fault = ValueTooLong;
        else if (bytes && size > 0 && std::memchr(bytes, 0, size_t(size)))
            fault = ValueHoldsNul;
    }
    sqlite3_result_int(context, fault);
}

// The scan of one table, `what` selected from each row that a row id out of
// range or a refused value refuses. The rows are read from the table itself,
// never from an index, which could answer with other values.
QString valuesScan(const Statement &table, const QString &what)
{
    QStringList columns;
    for (int i = 1; i < table.columns.size(); ++i)
        columns << quoted(table.columns.at(i).name, QLatin1Char('"'));
    const QString fault = columns.isEmpty() ? QStringLiteral("0")
                                            : QStringLiteral("voq_value_fault(%1)").arg(columns.join(QLatin1Char(',')));
    return QStringLiteral("select %1 from %2 not indexed where id < 1 or id > %3 or %4")
        .arg(QString(what).replace(QStringLiteral("%fault"), fault), quoted(table.name, QLatin1Char('"')),
             QString::number(kMaxRowId), fault);
}

QString valuesFault(const QString &table, qint64 id, int fault)
{
    qWarning() << "Received database refused for the values of" << table.left(100);
    if (id < 1 || id > kMaxRowId)
        return checkText("its table %1 holds row ids this system cannot read").arg(table);
    if (fault == ValueTooLong)
        return checkText("its table %1 holds a value longer than this system writes").arg(table);
    return checkText("its table %1 holds a NUL character, which this system never writes").arg(table);
}

// Every row of every table, in one statement (one per table would cost a small
// file more to prepare than to read): the values are read, nothing is run.
QString valuesProblem(QSqlQuery &query, const QList<Statement> &tables, Budget &budget)
{
    if (tables.isEmpty())
        return QString();
    QStringList scans;
    for (int i = 0; i < tables.size(); ++i)
        scans << valuesScan(tables.at(i), QString::number(i) + QStringLiteral(", id, %fault"));
    if (run(query, scans.join(QStringLiteral(" union all ")) + QStringLiteral(" limit 1"), budget)) {
        if (query.next())
            return valuesFault(tables.value(query.value(0).toInt()).name, query.value(1).toLongLong(),
                               query.value(2).toInt());
        if (!query.lastError().isValid())
            return QString();
    }
    // A value beyond the length limit set below cannot even be read: the
    // tables are scanned one by one to name the one that holds it.
    if (budget.calls < 0 || budget.cancelled()
        || query.lastError().nativeErrorCode() != QString::number(SQLITE_TOOBIG))
        return failure(budget);
    for (const Statement &table : tables) {
        if (run(query, valuesScan(table, QStringLiteral("id, %fault")) + QStringLiteral(" limit 1"), budget)
            && query.next())
            return valuesFault(table.name, query.value(0).toLongLong(), query.value(1).toInt());
        if (budget.calls < 0 || budget.cancelled())
            return failure(budget);
        if (query.lastError().nativeErrorCode() == QString::number(SQLITE_TOOBIG)) {
            qWarning() << "Received database refused for a value beyond the limit in" << table.name.left(100);
            return checkText("its table %1 holds a value longer than this system writes").arg(table.name);
        }
        if (query.lastError().isValid())
            return failure(budget);
    }
    return failure(budget);
}

QString check(QSqlDatabase &db, bool checkPages, const std::atomic<bool> *cancel)
{
    sqlite3 *handle = sqliteHandle(db);
    if (!handle)
        return checkText("its database cannot be opened");
    Budget budget;
    budget.cancel = cancel;
    sqlite3_progress_handler(handle, kStepsPerCall, &stopWhenSpent, &budget);
    // Functions with side effects stay out of whatever the schema holds, and no
    // single text or blob grows beyond what a project row ever needs.
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 16 * 1024 * 1024);
    // Ours, for the value scan; callable only from the scan's own statement.
    sqlite3_create_function_v2(handle, "voq_value_fault", -1,
                               SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                               &valueFaultFunction, nullptr, nullptr, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    QString problem;
    {
        QSqlQuery query(db);
        // The schema first: pages and rows are read only once it is known to be
        // this system's, with nothing in it that reading or checking would run.
        QList<Statement> tables;
        problem = schemaProblem(query, budget, tables);
        // Beyond what quick_check reads, every index must hold exactly its
        // table's rows: SQLite answers lookups from an index, so one that
        // disagrees would give other values than the rows, or none. SQLite's
        // walk of the pages in it calls no progress handler (its cost is bound
        // by the file's size); the comparison of each index with its rows does.
        if (problem.isEmpty() && checkPages) {
            if (!run(query, QStringLiteral("pragma integrity_check(1)"), budget) || !query.next())
                problem = failure(budget);
            else if (query.value(0).toString() != QLatin1String("ok"))
                problem = checkText("its database is damaged");
        }
        if (problem.isEmpty()
            && (!run(query, QStringLiteral("select name from tbl_version limit 1"), budget) || !query.next()
                || query.value(0).toString() != QLatin1String("voq")))
            problem = budget.calls < 0 || budget.cancelled() ? failure(budget)
                                                             : checkText("it holds no project database");
        if (problem.isEmpty() && checkPages)
            problem = valuesProblem(query, tables, budget);
        query.finish();
    }
    sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    return problem;
}

} // namespace

QString projectDatabaseProblem(const QString &path, bool checkPages, const std::atomic<bool> *cancel)
{
    if (cancel && cancel->load(std::memory_order_relaxed))
        return cancelledText();
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return checkText("it holds no project database");
    if (info.size() == 0)
        return checkText("its database is empty");
    const QString connection = QStringLiteral("database-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        // Read-only and as it lies, whatever its header says: a file that is no
        // database is neither made nor changed, and nothing is made beside it (a
        // file in write-ahead-log mode would get a log and its index). A received
        // folder with a journal or log beside its file is refused before this.
        db.setDatabaseName(QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"))
                           + QStringLiteral("?immutable=1"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        problem = db.open() ? check(db, checkPages, cancel) : checkText("its database cannot be opened");
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return problem;
}

QStringList checkedStatementColumns(const QString &sql)
{
    const Statement statement = parse(sql);
    QStringList columns;
    if (statement.plain && (statement.kind == Statement::Table || statement.kind == Statement::Index)) {
        for (const Column &column : statement.columns)
            columns << column.name;
    }
    return columns;
}

void setProjectDatabaseCheckBudget(int calls)
{
    s_callBudget.store(calls > 0 ? calls : kDefaultCallBudget, std::memory_order_relaxed);
}
