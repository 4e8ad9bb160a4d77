/*
 * Builds a full-screen form for one schedule entry and turns its controls into the bytes of
 * currentSchedule. The constructor lays out the controls and shows the dialog at once; initDlgCtrl
 * then fills them from currentSchedule when isEdit is set, or starts from an empty entry. The add,
 * update and delete handlers choose byte 4, let refill write the control values and then accept
 * the dialog. A refused add or update leaves currentSchedule as it was and the dialog open. The
 * on/off choice lives in onOffState, because its control is only a picture.
 */
#include "tiles/lighting_climate/acscheduledlg.h"

#include "core/schedulecommands.h"
#include "frame/dialoglook.h"
#include "material/pressevent.h"
#include "material/qtmaterialcheckbox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "tiles/lighting_climate/scheduletext.h"

#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QScreen>

#include <climits>

namespace {

// Shown Monday first; bit of each in the weekday mask (bit 0 Sunday).
const char *const kDayNames[7] = {QT_TRANSLATE_NOOP("ACScheduleDlg", "MON"), QT_TRANSLATE_NOOP("ACScheduleDlg", "TUE"),
                                  QT_TRANSLATE_NOOP("ACScheduleDlg", "WED"), QT_TRANSLATE_NOOP("ACScheduleDlg", "THU"),
                                  QT_TRANSLATE_NOOP("ACScheduleDlg", "FRI"), QT_TRANSLATE_NOOP("ACScheduleDlg", "SAT"),
                                  QT_TRANSLATE_NOOP("ACScheduleDlg", "SUN")};
// Runs parallel to kDayNames, so both must keep the same order. Monday and Sunday checked, boxes 0
// and 6, give bits 1 and 0 and so the mask 3.
const int kDayBits[7] = {1, 2, 3, 4, 5, 6, 0};

// The validator restricts only what is typed, since setText bypasses it. The upper bounds differ
// by field and are applied in textChanged.
QtMaterialLineEdit *numberEdit(const char *name)
{
    auto *edit = new QtMaterialLineEdit(QStringLiteral("0"));
    edit->setObjectName(QLatin1String(name));
    // No minus sign: a negative hour, minute or temperature would reach the device.
    edit->setValidator(new QIntValidator(0, INT_MAX, edit));
    return edit;
}

// The field's number; empty or negative text counts as 0.
int fieldValue(const QtMaterialLineEdit *edit)
{
    // toInt also gives 0 for text that is no number or does not fit an int.
    return qMax(0, edit->text().toInt());
}

} // namespace

ACScheduleDlg::ACScheduleDlg(QWidget *parent)
    : MyDialog(parent)
{
    setObjectName(QStringLiteral("ACScheduleDlg"));
    setDialogLook(this);

    auto *close = createCloseButton(this);
    auto *top = new QGridLayout;
    top->setSpacing(20);
    top->addWidget(close, 0, 0, Qt::AlignRight | Qt::AlignTop);

    m_temperature = numberEdit("temperatureEdit");
    m_unit = new QtMaterialLabel(QStringLiteral("\u00B0C"));
    auto *temperature = new QGridLayout;
    temperature->setSpacing(20);
    temperature->addWidget(new QtMaterialLabel(tr("Temperature")), 0, 0);
    temperature->addWidget(m_temperature, 1, 0);
    temperature->addWidget(m_unit, 1, 1);
    temperature->setColumnStretch(2, 1);

    m_hour = numberEdit("hourEdit");
    m_minute = numberEdit("minuteEdit");
    auto *time = new QGridLayout;
    time->setSpacing(20);
    time->addWidget(new QtMaterialLabel(tr("Hour")), 0, 0);
    time->addWidget(new QtMaterialLabel(tr("Minute")), 0, 1);
    time->addWidget(m_hour, 1, 0);
    time->addWidget(m_minute, 1, 1);
    time->setColumnStretch(2, 1);

    auto *days = new QHBoxLayout;
    // Box i must belong to kDayNames[i]: initDlgCtrl and refill pair m_days[i] with kDayBits[i].
    for (const char *name : kDayNames) {
        auto *box = new QtMaterialCheckBox(tr(name));
        m_days << box;
        days->addWidget(box);
    }
    days->addStretch(1);

    m_onOff = new QtMaterialLabel(QString());
    m_onOff->setObjectName(QStringLiteral("onOffPicture"));
    m_onOff->setFixedSize(64, 36);
    m_onOff->setScaledContents(true);
    // Presses on the picture arrive in eventFilter, which flips the state.
    m_onOff->installEventFilter(this);
    showOnOff();
    auto *onOff = new QGridLayout;
    onOff->setSpacing(20);
    onOff->addWidget(new QtMaterialLabel(tr("On/Off:")), 0, 0);
    onOff->addWidget(m_onOff, 0, 1);
    onOff->setColumnStretch(2, 1);

    m_add = new QtMaterialFlatButton(tr("Add Schedule"), 7, this);
    m_update = new QtMaterialFlatButton(tr("Update Schedule"), 7, this);
    m_delete = new QtMaterialFlatButton(tr("Delete Schedule"), 7, this);
    // Matches isEdit being false; initDlgCtrl later shows the buttons that fit the mode.
    m_update->hide();
    m_delete->hide();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_update);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);

    auto *grid = new QGridLayout;
    grid->setSpacing(20);
    grid->setContentsMargins(40, 20, 40, 40);
    grid->addLayout(top, 0, 0);
    grid->addLayout(temperature, 1, 0);
    grid->addLayout(time, 2, 0);
    grid->addLayout(days, 3, 0);
    grid->addLayout(onOff, 4, 0);
    grid->addLayout(buttons, 5, 0);
    grid->setRowStretch(6, 1);
    setLayout(grid);

    // One pair of slots serves all three fields and tells them apart by sender(). textChanged also
    // fires for setText, so values filled in by initDlgCtrl pass the same upper bounds as typed
    // ones.
    for (QtMaterialLineEdit *edit : {m_temperature, m_hour, m_minute}) {
        connect(edit, &QLineEdit::textChanged, this, &ACScheduleDlg::textChanged);
        connect(edit, &QLineEdit::editingFinished, this, &ACScheduleDlg::editingFinished);
    }
    connect(m_add, &QPushButton::clicked, this, &ACScheduleDlg::pushButtonAddSchedule_clicked);
    connect(m_update, &QPushButton::clicked, this, &ACScheduleDlg::pushButtonUpdateSchedule_clicked);
    connect(m_delete, &QPushButton::clicked, this, &ACScheduleDlg::pushButtonDeleteSchedule_clicked);

    setMinimumSize(800, 600);
    setWindowTitle(tr("AC Schedule"));
    // Shown here already, so modal from the start.
    setModal(true);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
}

// Reads isEdit, currentSchedule and temperatureUnit, so these must be set before the call. For a
// new entry the controls keep what they show and only currentSchedule is emptied.
void ACScheduleDlg::initDlgCtrl()
{
    if (isEdit) {
        onOffState = currentSchedule[10];
        m_temperature->setText(QString::number(currentSchedule[11]));
        // The time comes as one number of minutes: 450 is shown as hour 7 and minute 30.
        const int minutes = scheduleMinutes(currentSchedule);
        m_hour->setText(QString::number(minutes / 60));
        m_minute->setText(QString::number(minutes % 60));
        // The reverse of the mask built in refill. A byte 9 of 65 has bits 6 and 0 set, which
        // checks boxes 5 and 6, Saturday and Sunday.
        for (int i = 0; i < 7; ++i)
            m_days[i]->setChecked(currentSchedule[9] & (1u << kDayBits[i]));
    } else {
        currentSchedule = schedule();
    }
    showOnOff();
    m_unit->setText(temperatureUnit < 1 ? QStringLiteral("\u00B0C") : QStringLiteral("\u00B0F"));
    m_add->setVisible(!isEdit);
    m_update->setVisible(isEdit);
    m_delete->setVisible(isEdit);
}

int ACScheduleDlg::nextFreeScheduleNo() const
{
    // The number of entries decides whether the channel is full, not the numbers they carry. Below
    // that, entries 0, 1 and 3 give 2, as gaps are filled first.
    if (scheduleList.size() >= maxCount)
        return -1;
    for (int n = 0; n < maxCount; ++n) {
        bool taken = false;
        for (const schedule &entry : scheduleList)
            taken = taken || entry[3] == n;
        if (!taken)
            return n;
    }
    // Fewer than maxCount entries cannot occupy all maxCount numbers, so the loop has already
    // returned a free one.
    return -1;
}

// Lowers a value that is too large while it is being typed: hour 75 becomes 23 and minute 60
// becomes 59. The setText call enters this slot again, but the capped value is no longer above the
// cap, so it ends there.
void ACScheduleDlg::textChanged(QString text)
{
    auto *edit = qobject_cast<QtMaterialLineEdit *>(sender());
    // The temperature is stored in a single byte, hence 255.
    const int cap = edit == m_hour ? 23 : edit == m_minute ? 59 : 255;
    if (text.toInt() > cap)
        edit->setText(QString::number(cap));
}

void ACScheduleDlg::editingFinished()
{
    auto *edit = qobject_cast<QtMaterialLineEdit *>(sender());
    if (edit && edit->text().isEmpty())
        edit->setText(QStringLiteral("0"));
}

bool ACScheduleDlg::anyDayChecked() const
{
    for (const QtMaterialCheckBox *box : m_days) {
        if (box->isChecked())
            return true;
    }
    return false;
}

// Leaves bytes 3 and 4, the entry's number and the action, to the button handlers. Bytes 5 and 6
// are 1 whatever the controls show.
void ACScheduleDlg::refill()
{
    currentSchedule[5] = 1;
    currentSchedule[6] = 1;
    setScheduleTime(currentSchedule, fieldValue(m_hour), fieldValue(m_minute));
    // Built from zero, so a day unchecked since loading loses its bit. Monday and Friday give 2 +
    // 32 = 34.
    quint8 mask = 0;
    for (int i = 0; i < 7; ++i) {
        if (m_days[i]->isChecked())
            mask |= quint8(1u << kDayBits[i]);
    }
    currentSchedule[9] = mask;
    currentSchedule[10] = quint8(onOffState);
    // Without the limit the cast to a byte would wrap, turning 300 into 44.
    currentSchedule[11] = quint8(qMin(255, fieldValue(m_temperature)));
}

// Both checks come before currentSchedule is touched. scheduleList must hold the channel's entries
// by now, or the number chosen may already be taken.
void ACScheduleDlg::pushButtonAddSchedule_clicked()
{
    if (!anyDayChecked()) {
        emit signalsInformation(tr("Please select day of week!"));
        return;
    }
    const int number = nextFreeScheduleNo();
    if (number < 0) {
        emit signalsInformation(tr("Can not be more than %1 schedules").arg(maxCount));
        return;
    }
    // Starting from an empty entry keeps bytes that refill does not set from carrying over older
    // values.
    currentSchedule = schedule();
    currentSchedule[3] = quint8(number);
    currentSchedule[4] = kScheduleSave;
    refill();
    accept();
}

void ACScheduleDlg::pushButtonUpdateSchedule_clicked()
{
    if (!anyDayChecked()) {
        emit signalsInformation(tr("Please select day of week!"));
        return;
    }
    // Byte 3 stays as loaded, so the entry keeps its number and is replaced rather than added.
    currentSchedule[4] = kScheduleSave;
    refill();
    accept();
}

// Asks for no weekday, unlike add and update: an entry can be deleted with all boxes unchecked.
void ACScheduleDlg::pushButtonDeleteSchedule_clicked()
{
    currentSchedule[4] = kScheduleDelete;
    refill();
    accept();
}

void ACScheduleDlg::showOnOff()
{
    m_onOff->setPixmap(QPixmap(scheduleSwitchPicture(onOffState >= 1)));
}

// The press is still passed to the base class after the switch has flipped, so it is not consumed
// here.
bool ACScheduleDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_onOff && isPress(event)) {
        onOffState = onOffState <= 0 ? 1 : 0;
        showOnOff();
    }
    return MyDialog::eventFilter(watched, event);
}

void ACScheduleDlg::paintEvent(QPaintEvent *event)
{
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}
