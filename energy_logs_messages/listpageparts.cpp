/*
 * Builds the list pages' shared widgets and ties their long work to the page's life. The widgets
 * are created without a parent, so the caller owns them until a layout or parent takes them.
 * Object names come from the caller.
 */
#include "energy_logs_messages/listpageparts.h"

#include "core/broadcastsocket.h"
#include "frame/mydialog.h"
#include "material/borderlessgroupboxstyle.h"
#include "material/qtmaterialcanvas.h"
#include "material/qtmaterialdatetimeedit.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialgroupbox.h"
#include "material/qtmateriallabel.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPixmap>

QString listTimeFormat()
{
    // The fields run from year to second with leading zeros, so the texts sort as their times do:
    // "09:59:59" comes before "10:00:00".
    return QStringLiteral("yyyy-MM-dd HH:mm:ss");
}

QtMaterialDateTimeEdit *createTimeEdit(const QString &name)
{
    auto *edit = new QtMaterialDateTimeEdit;
    edit->setObjectName(name);
    edit->setDisplayFormat(listTimeFormat());
    return edit;
}

void resetTimeRange(QtMaterialDateTimeEdit *start, QtMaterialDateTimeEdit *end)
{
    // One reading of the clock serves both ends: opened on the 15th at 14:00:00, the range starts
    // on the 8th at 14:00:00.
    const QDateTime now = QDateTime::currentDateTime();
    start->setDateTime(now.addDays(-7));
    end->setDateTime(now);
}

QtMaterialLabel *createPictureLabel(const QString &picture, const QString &toolTip, const QString &name)
{
    auto *label = new QtMaterialLabel;
    label->setFixedSize(40, 40);
    label->setScaledContents(true);
    label->setPixmap(QPixmap(picture));
    label->setToolTip(toolTip);
    label->setObjectName(name);
    return label;
}

QLayout *createExportCorner(const QList<QWidget *> &progress, QWidget *exportLabel)
{
    auto *corner = new QHBoxLayout;
    corner->setSpacing(20);
    for (QWidget *label : progress)
        corner->addWidget(label, 0, Qt::AlignVCenter);
    corner->addWidget(exportLabel);
    return corner;
}

QtMaterialLabel *createProgressLabel(const QString &name)
{
    auto *label = new QtMaterialLabel;
    label->setObjectName(name);
    // Hidden explicitly, the label stays hidden when its page is shown, until the work shows it.
    label->hide();
    return label;
}

void stopWithPage(QObject *work, const MyDialog *page, const std::function<void()> &stop)
{
    // `work` is the connection's context, so its destruction ends the calls. `page` is a bare
    // pointer and must live as long as `work`.
    QObject::connect(&g_broadcastSocket, &BroadcastSocket::signalsPageLeave, work, [page, stop](const QString &id) {
        if (id == page->pageId())
            stop();
    });
    // `stop` may come with nothing running and must bear that, as ListExport::cancel does.
    QObject::connect(&g_broadcastSocket, &BroadcastSocket::signalsClosed, work, stop);
}

QtMaterialFlatButton *createRedButton(const QString &text, const QString &name)
{
    auto *button = new QtMaterialFlatButton(text, 7);
    button->setBackgroundColor(QColor(0xE3, 0x51, 0x51));
    button->setFixedWidth(200);
    button->setObjectName(name);
    button->hide();
    return button;
}

QtMaterialCanvas *createRowCanvas(QtMaterialGroupBox *box, const QString &name)
{
    box->setObjectName(name);
    BorderlessGroupBoxStyle::apply(box);
    return new QtMaterialCanvas;
}
