/*
 * Refills five small reference tables, each through seedTable. The log types, message types and
 * message states get numeric codes from codedNames, while the servers and domains come from
 * comma-separated settings that configuredList splits.
 */
#include "storage/seededcodes.h"

#include "storage/seedtable.h"

namespace {

// Builds the rows of a code table: the codes run from 0 in list order.
QList<QVariantList> codedNames(const QStringList &names)
{
    // The position is the stored code, so a name put in the middle renumbers those after it, and
    // rows elsewhere that hold the old codes would change meaning.
    QList<QVariantList> rows;
    for (int code = 0; code < names.size(); ++code)
        rows.append({code, names.at(code)});
    return rows;
}

// The installation's values, one per region in the order of the aliases.
QStringList configuredList(const char *commaSeparated)
{
    // Empty parts are kept and blanks are not trimmed: "a,,b" gives three entries, so "b" stays
    // third.
    return QString::fromLatin1(commaSeparated).split(QLatin1Char(','));
}

const QStringList kServerAliases = {
    QStringLiteral("ZEL Server AUS"),
    QStringLiteral("ZEL Server ASIA"),
    QStringLiteral("ZEL Server USA"),
    QStringLiteral("ZEL Server Europe"),
};

} // namespace

void seedLogTypes()
{
    seedTable(QStringLiteral("tbl_log_type"), {QStringLiteral("log_type"), QStringLiteral("log_type_name")},
              codedNames({QStringLiteral("device status"), QStringLiteral("device alert")}));
}

void seedMessageTypes()
{
    seedTable(QStringLiteral("tbl_message_type"),
              {QStringLiteral("message_type"), QStringLiteral("message_type_name")},
              codedNames({QStringLiteral("service message"), QStringLiteral("alarm message")}));
}

void seedMessageStatus()
{
    // By list order suspend is 0, user cancel 1, processing 2, processed 3 and secured 4.
    seedTable(QStringLiteral("tbl_message_status"),
              {QStringLiteral("message_status"), QStringLiteral("message_status_name")},
              codedNames({QStringLiteral("suspend"), QStringLiteral("user cancel"), QStringLiteral("processing"),
                          QStringLiteral("processed"), QStringLiteral("secured")}));
}

void seedServerIps()
{
    const QStringList ips = configuredList(VOQ_SERVER_IPS);
    QList<QVariantList> rows;
    // Pairs by position and stops at the shorter list: with three addresses the fourth alias gets
    // no row.
    for (int i = 0; i < kServerAliases.size() && i < ips.size(); ++i)
        rows.append({kServerAliases.at(i), ips.at(i)});
    seedTable(QStringLiteral("tbl_server_ip"), {QStringLiteral("alias"), QStringLiteral("ip")}, rows);
}

void seedDomains()
{
    QList<QVariantList> rows;
    for (const QString &domain : configuredList(VOQ_SERVER_DOMAINS))
        rows.append({domain});
    seedTable(QStringLiteral("tbl_domain"), {QStringLiteral("domain")}, rows);
}
