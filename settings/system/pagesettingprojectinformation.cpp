/*
 * Shows and edits the stored values of one project: electricity price, rental and the valid indoor
 * temperature range. Entering the page puts the project's name in a disabled field and fills the
 * others through projectValue. Save checks the texts, writes them with setProjectValues under the
 * name in that field, and switches to the project list only when the write succeeded. Both
 * directions build their value names with key, so they address the same entries.
 */
#include "settings/system/pagesettingprojectinformation.h"

#include "core/broadcastsocket.h"
#include "frame/pageids.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "material/qtmaterialtheme.h"
#include "storage/projectlist.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QIntValidator>

#include <climits>

namespace {

// The macro only marks these texts for translation and leaves them unchanged; key translates them
// on each call, when a translator can be installed.
const char *const kPrice = QT_TRANSLATE_NOOP("PageSettingProjectInformation", "electricity_price");
const char *const kRental = QT_TRANSLATE_NOOP("PageSettingProjectInformation", "electricity_rental");
const char *const kLow = QT_TRANSLATE_NOOP("PageSettingProjectInformation", "indoor_temperature_low");
const char *const kHigh = QT_TRANSLATE_NOOP("PageSettingProjectInformation", "indoor_temperature_high");

QString key(const char *text)
{
    return QCoreApplication::translate("PageSettingProjectInformation", text);
}

QtMaterialLineEdit *temperatureField(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *field = new QtMaterialLineEdit(text, parent);
    field->setObjectName(objectName);
    // The full int range allows negative temperatures and keeps out numbers that toInt could not
    // hold when saving. The field is the validator's parent and deletes it.
    field->setValidator(new QIntValidator(INT_MIN, INT_MAX, field));
    return field;
}

} // namespace

PageSettingProjectInformation::PageSettingProjectInformation(const QString &id, const QString &name,
                                                             QWidget *parent)
    : MyDialog(id, name, parent)
{
    m_save = new QtMaterialFlatButton(QtMaterialTheme::icon(QStringLiteral("content"), QStringLiteral("save")),
                                      tr("Save"), 7, this);
    m_projectName = new QtMaterialLineEdit(this);
    m_projectName->setObjectName(QStringLiteral("projectName"));
    // Save uses this text to choose the project it writes to, so the user must not be able to edit
    // it.
    m_projectName->setEnabled(false);
    m_price = new QtMaterialLineEdit(this);
    m_price->setObjectName(QStringLiteral("price"));
    m_rental = new QtMaterialLineEdit(this);
    m_rental->setObjectName(QStringLiteral("rental"));
    // 20 and 35 show only until the page is entered; slotsPageEnter then replaces them with
    // whatever is stored.
    m_low = temperatureField(QStringLiteral("20"), QStringLiteral("low"), this);
    m_high = temperatureField(QStringLiteral("35"), QStringLiteral("high"), this);

    auto *range = new QGridLayout;
    range->setSizeConstraint(QLayout::SetNoConstraint);
    range->setSpacing(20);
    range->addWidget(m_low, 0, 0);
    range->addWidget(new QtMaterialLabel(tr("To"), this), 0, 1);
    range->addWidget(m_high, 0, 2);
    range->setRowStretch(1, 1);

    auto *grid = new QGridLayout;
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addWidget(m_save, 0, 0, Qt::AlignRight);
    grid->addWidget(new QtMaterialLabel(tr("Project Name"), this), 1, 0);
    grid->addWidget(m_projectName, 2, 0);
    grid->addWidget(new QtMaterialLabel(tr("Electricity Price"), this), 3, 0);
    grid->addWidget(m_price, 4, 0);
    grid->addWidget(new QtMaterialLabel(tr("Electricity Rental"), this), 5, 0);
    grid->addWidget(m_rental, 6, 0);
    grid->addWidget(new QtMaterialLabel(tr("Valid Indoor Temperature Range"), this), 7, 0);
    grid->addLayout(range, 8, 0);
    // The empty row 9 takes the spare height, which keeps the fields together at the top.
    grid->setRowStretch(9, 1);
    setLayout(grid);

    connect(m_save, &QtMaterialFlatButton::clicked, this, &PageSettingProjectInformation::pushButtonSave_clicked);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingProjectInformation::slotsPageEnter);
}

void PageSettingProjectInformation::slotsPageEnter(QString projectName)
{
    // The signal is broadcast, so a hidden page must leave its project name and fields untouched.
    if (!isVisible())
        return;
    m_projectName->setText(projectName);
    m_price->setText(projectValue(projectName, key(kPrice)));
    m_rental->setText(projectValue(projectName, key(kRental)));
    m_low->setText(projectValue(projectName, key(kLow)));
    m_high->setText(projectValue(projectName, key(kHigh)));
}

void PageSettingProjectInformation::pushButtonSave_clicked()
{
    const QString price = m_price->text();
    const QString rental = m_rental->text();
    const QString low = m_low->text();
    const QString high = m_high->text();
    // This has to come before the range check, because toInt turns an empty text into 0: an empty
    // low with a high of 35 would otherwise pass as 0 to 35.
    if (price.isEmpty() || rental.isEmpty() || low.isEmpty() || high.isEmpty()) {
        emit g_broadcastSocket.signalsInformation(tr("Please input the complete content!"));
        return;
    }
    // Compared as numbers, since as text "5" would sort after "35". Equal limits are accepted: 20
    // to 20 passes, 35 to 20 is refused.
    if (low.toInt(nullptr, 10) > high.toInt(nullptr, 10)) {
        emit g_broadcastSocket.signalsInformation(tr("Invalid indoor temperature range!"));
        return;
    }
    // All four values go in one call, so a single result decides whether the page may be left.
    const bool stored = setProjectValues(
        m_projectName->text(),
        {{key(kPrice), price}, {key(kRental), rental}, {key(kLow), low}, {key(kHigh), high}});
    if (!stored) {
        // The page stays with what was typed, so the save can be tried again.
        emit g_broadcastSocket.signalsInformation(tr("The project information could not be saved!"));
        return;
    }
    // Reached only after a successful save; the empty strings mean that no project name goes along
    // to the list page.
    const QString page = pageIdText(PageId::ProjectSetting);
    emit g_broadcastSocket.signalsPageIdChanged(page, page, QString(), QString());
}
