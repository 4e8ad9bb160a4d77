#pragma once

// The security tiles' and dialogs' bench on top of the tiles' one: the
// security and sensor tables emptied per test, a panel row with hashed
// passwords, every modal unlock dialog answered and counted, and the debug
// lines written meanwhile.

#include "core/lockpassword.h"
#include "core/securityrecord.h"
#include "frame/securityunlockdlg.h"
#include "material/qtmateriallineedit.h"
#include "tests/support/tilebench.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace SecurityBench {

inline const QString kUnlock = QStringLiteral("1357");
inline const QString kSecurity = QStringLiteral("2468");

inline bool emptySecurityTables()
{
    return g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_security"))
        && g_cppSQLite3DB.execSql(QStringLiteral("delete from tbl_sensor"));
}

// Hashing is slow on purpose; each password is hashed once per program.
inline QString hashOf(const QString &password)
{
    static QHash<QString, QString> hashes;
    if (!hashes.contains(password))
        hashes.insert(password, hashLockPassword(password));
    return hashes.value(password);
}

inline bool insertSecurityRow(const SecurityRecord &r, const QString &unlock = kUnlock,
                              const QString &security = kSecurity)
{
    return g_cppSQLite3DB.execSql(
        QStringLiteral("insert into tbl_security(subnet_id,device_id,area_no,unlock_pwd,security_pwd,room_id) "
                       "values(?,?,?,?,?,?)"),
        {r.subnet_id, r.device_id, r.area_no, hashOf(unlock), hashOf(security), r.room_id});
}

// Answers every unlock dialog that opens with `typed` (Cancel when empty) and
// counts them, while it lives.
class UnlockAnswers
{
public:
    explicit UnlockAnswers(const QString &typed)
        : m_typed(typed)
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<SecurityUnlockDlg *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || dialog == m_last)
                return;
            m_last = dialog;
            ++m_count;
            m_allowed << dialog->allowSecurityPassword;
            if (m_typed.isEmpty()) {
                dialog->close();
                return;
            }
            dialog->passwordField()->setText(m_typed);
            dialog->pushButtonOk_clicked();
        });
        m_poll.start();
    }

    int count() const { return m_count; }
    QList<bool> allowed() const { return m_allowed; }

private:
    QString m_typed;
    QTimer m_poll;
    QPointer<SecurityUnlockDlg> m_last;
    int m_count = 0;
    QList<bool> m_allowed;
};

// Every debug, warning or other message line written while it lives.
class DebugLines
{
public:
    DebugLines()
    {
        lines().clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            lines() << text;
        });
    }
    ~DebugLines() { qInstallMessageHandler(m_previous); }

    static QStringList &lines()
    {
        static QStringList list;
        return list;
    }

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace SecurityBench
