/*
 * Lays out vendor details on the left and contact fields above version numbers on the right. The
 * constructor fills name and phone from the settings, and editingFinished writes both back as soon
 * as either edit ends, so the page needs no save button. The version labels are filled once, at
 * construction. paintEvent draws the dividers and the round badge from the page size alone, so its
 * fractions have to match the equal stretches of the layout.
 */
#include "settings/system/pagesettingabout.h"

#include "core/appsettings.h"
#include "core/decimaltext.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "storage/schemaupgrade.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The application's version number.
constexpr double kSoftwareVersion = 3.11;

// Group and keys are translated on reading and on writing alike. A translation that alters them
// moves the place in the settings where the values are looked up.
const char *const kGroup = QT_TRANSLATE_NOOP("PageSettingAbout", "about");
const char *const kNameKey = QT_TRANSLATE_NOOP("PageSettingAbout", "about_name");
const char *const kPhoneKey = QT_TRANSLATE_NOOP("PageSettingAbout", "about_phone");

// A free function has no tr() of the page, so the context is named here. It must equal the one in
// QT_TRANSLATE_NOOP, or the lookup falls back to the source text.
QString text(const char *source)
{
    return QCoreApplication::translate("PageSettingAbout", source);
}

// If iniValue leaves the value untouched, the result is an empty text.
QString setting(const char *key)
{
    QString value;
    iniValue(text(kGroup), text(key), value);
    return value;
}

QtMaterialLabel *centredLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QtMaterialLabel(caption, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

PageSettingAbout::PageSettingAbout(const QString &id, const QString &name, QWidget *parent)
    : MyDialog(id, name, parent)
{
    auto *logo = new QtMaterialLabel(this);
    logo->setPixmap(QPixmap(tr(":/myImages/png/logo-about-zel.png")));
    auto *notice = centredLabel(tr("This software describes and operates the devices of your building "
                                   "automation installation. For changes to the installation, please "
                                   "contact the vendor or agent named on this page."),
                                this);
    notice->setWordWrap(true);
    auto *link = centredLabel(QStringLiteral("<a href=\"%1\" style=\"color:#FF0000;\">%2</a>")
                                  .arg(tr("https://www.example.com/"), tr("www.example.com")),
                              this);
    link->setObjectName(QStringLiteral("link"));
    // Rich text turns the anchor into a link; the two calls after this make it clickable and open
    // it outside the application.
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    link->setOpenExternalLinks(true);
    auto *rights = centredLabel(tr("Copyright \u00A9 the VOQ developers. All rights reserved."), this);

    auto *vendorSide = new QGridLayout;
    vendorSide->setSizeConstraint(QLayout::SetNoConstraint);
    vendorSide->setSpacing(20);
    vendorSide->addWidget(logo, 0, 0, Qt::AlignCenter);
    vendorSide->addWidget(notice, 1, 0, Qt::AlignCenter);
    vendorSide->addWidget(link, 2, 0, Qt::AlignCenter);
    vendorSide->addWidget(rights, 3, 0, Qt::AlignCenter);
    for (int row = 0; row < 4; ++row)
        vendorSide->setRowStretch(row, 1);

    m_name = new QtMaterialLineEdit(setting(kNameKey), this);
    m_name->setObjectName(QStringLiteral("aboutName"));
    m_phone = new QtMaterialLineEdit(setting(kPhoneKey), this);
    m_phone->setObjectName(QStringLiteral("aboutPhone"));

    auto *vendor = new QGridLayout;
    vendor->setSizeConstraint(QLayout::SetNoConstraint);
    vendor->setSpacing(20);
    vendor->addWidget(centredLabel(tr("Vendor/Agent Information"), this), 0, 0, Qt::AlignCenter);
    // Captions and fields stay in column 1. Below the heading, column 0 is left free for the badge
    // that paintEvent draws there.
    vendor->addWidget(new QtMaterialLabel(tr("Name"), this), 1, 1);
    vendor->addWidget(m_name, 2, 1);
    vendor->addWidget(new QtMaterialLabel(tr("Phone"), this), 3, 1);
    vendor->addWidget(m_phone, 4, 1);
    vendor->setColumnStretch(0, 1);
    vendor->setColumnStretch(1, 1);
    vendor->setRowStretch(5, 1);

    m_softwareVersion = new QtMaterialLabel(QStringLiteral("V") + decimalText(kSoftwareVersion, 2), 4, this);
    m_softwareVersion->setObjectName(QStringLiteral("softwareVersion"));
    m_databaseVersion = new QtMaterialLabel(QStringLiteral("V") + storedDatabaseVersion(), 4, this);
    m_databaseVersion->setObjectName(QStringLiteral("databaseVersion"));
    // The version is stored text, so it is shown literally; automatic detection might take it for
    // markup.
    m_databaseVersion->setTextFormat(Qt::PlainText);
    auto *softwareCaption = centredLabel(tr("Software Version"), this);
    softwareCaption->setColor(QColor(255, 0, 0));
    auto *databaseCaption = centredLabel(tr("Database Version"), this);
    databaseCaption->setColor(QColor(255, 0, 0));

    auto *software = new QGridLayout;
    software->setSizeConstraint(QLayout::SetNoConstraint);
    software->setSpacing(20);
    software->addWidget(centredLabel(tr("Software Information"), this), 0, 0, Qt::AlignCenter);
    software->addWidget(m_softwareVersion, 1, 0, Qt::AlignCenter);
    software->addWidget(m_databaseVersion, 1, 1, Qt::AlignCenter);
    software->addWidget(softwareCaption, 2, 0, Qt::AlignCenter);
    software->addWidget(databaseCaption, 2, 1, Qt::AlignCenter);
    software->setRowStretch(3, 1);

    auto *right = new QVBoxLayout;
    right->setSizeConstraint(QLayout::SetNoConstraint);
    right->setSpacing(20);
    // Equal stretch gives each block half the height, so the horizontal line of paintEvent runs
    // between them.
    right->addLayout(vendor, 1);
    right->addLayout(software, 1);

    auto *grid = new QGridLayout;
    // Keeps the layout from setting a minimum size of its own on the page.
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    grid->setSpacing(20);
    grid->addLayout(vendorSide, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    setLayout(grid);

    connect(m_name, &QtMaterialLineEdit::editingFinished, this, &PageSettingAbout::editingFinished);
    connect(m_phone, &QtMaterialLineEdit::editingFinished, this, &PageSettingAbout::editingFinished);
}

// Runs on Return or when either field loses the focus. Both values are written each time, so the
// slot need not know which field was edited.
void PageSettingAbout::editingFinished()
{
    setIniValue(text(kGroup), text(kNameKey), m_name->text());
    setIniValue(text(kGroup), text(kPhoneKey), m_phone->text());
}

void PageSettingAbout::paintEvent(QPaintEvent *event)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::lightGray);
    // At 1000 by 600 the vertical line runs at x 500 from y 20 to 579, and the horizontal one at y
    // 300 from x 520 to 979.
    painter.drawLine(w / 2, 20, w / 2, h - 21);
    painter.drawLine(w / 2 + 20, h / 2, w - 21, h / 2);

    // Centres the circle in the left half of the upper right quarter. At 1000 by 600 the diameter
    // is min(125, 150) = 125, x is 500 + 125 / 2 = 562 and y is (300 - 125) / 2 = 87, both rounded
    // down.
    const int d = std::min(w / 8, h / 4);
    const int x = w / 2 + (w / 4 - d) / 2;
    const int y = (h / 2 - d) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1F, 0x29, 0x33));
    painter.drawEllipse(x, y, d, d);
    // The icon keeps 40 pixels from each side of the circle's square, so a diameter of 125 leaves
    // 45 by 45. At 80 or less no room remains and only the circle is drawn.
    if (d > 80)
        painter.drawPixmap(x + 40, y + 40, d - 80, d - 80, QPixmap(tr(":/myImages/png/icon-about-company.png")));
    // Only one painter may be active on a widget, so this one ends before the base class paints.
    painter.end();
    MyDialog::paintEvent(event);
}
