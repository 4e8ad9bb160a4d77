/*
 * Edits the custom commands of one mood, one command at a time, in a form whose four parameter
 * rows change shape with the command type. Entering the page loads the commands into m_commands;
 * Prev and Next put the form back into that list and show a neighbour, and only Save writes the
 * list to storage. DiyRows decides what each row shows and how it is read back. Filling the form
 * fires the same signals as a user's input, so m_building marks such phases and m_edited records
 * real changes.
 */
#include "moods/pagesettingroommanagermoodsdiycommand.h"

#include "core/broadcastsocket.h"
#include "core/diycommandcodec.h"
#include "frame/pageids.h"
#include "frame/sliderctrl.h"
#include "material/qtmaterialcombobox.h"
#include "material/qtmaterialflatbutton.h"
#include "material/qtmateriallabel.h"
#include "material/qtmateriallineedit.h"
#include "moods/timectrl.h"
#include "storage/diycommandrows.h"
#include "storage/moodrows.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <climits>

using DiyRows::Kind;
using DiyRows::RowPlan;

namespace {

// Dim Up and Dim Down are not offered.
constexpr int kDimUpValue = 117;
constexpr int kDimDownValue = 118;
constexpr int kPanelFunctions = 2;
constexpr int kAudioFunctions = 3;

// Sources other than the two named ones use the general choices.
Vocabulary vocabularyOf(DiyRows::Source source)
{
    switch (source) {
    case DiyRows::Source::Functions:
        return Vocabulary::Functions;
    case DiyRows::Source::AudioChoices:
        return Vocabulary::AudioChoices;
    default:
        return Vocabulary::Choices;
    }
}

// The validator limits what can be typed; textChanged() then applies the upper limit, which
// depends on the field and the command type.
QtMaterialLineEdit *numberField(QWidget *parent)
{
    auto *field = new QtMaterialLineEdit(parent);
    // No negative numbers: "-1" would keep the byte 255, the broadcast address.
    field->setValidator(new QIntValidator(0, INT_MAX, field));
    return field;
}

QtMaterialComboBox *makeChoiceList(QWidget *parent)
{
    auto *list = new QtMaterialComboBox(parent);
    list->setEditable(false);
    return list;
}

} // namespace

PageSettingRoomManagerMoodsDiyCommand::PageSettingRoomManagerMoodsDiyCommand(const QString &id, const QString &name,
                                                                             QWidget *parent)
    : MyDialog(id, name, parent)
{
    auto *grid = new QGridLayout(this);
    grid->setSpacing(20);
    grid->addWidget(new QtMaterialLabel(tr("Command ID:"), this), 0, 0);
    m_commandId = new QtMaterialLabel(QStringLiteral("1"), this);
    grid->addWidget(m_commandId, 0, 1);
    grid->addWidget(new QtMaterialLabel(tr("Subnet ID:"), this), 1, 0);
    m_subnet = numberField(this);
    grid->addWidget(m_subnet, 1, 1);
    grid->addWidget(new QtMaterialLabel(tr("Device ID:"), this), 2, 0);
    m_device = numberField(this);
    grid->addWidget(m_device, 2, 1);
    grid->addWidget(new QtMaterialLabel(tr("Type:"), this), 3, 0);
    m_type = makeChoiceList(this);
    // Filled before the signals are connected, so the automatic selection of the first item
    // rebuilds no rows yet.
    for (const VocabularyEntry &type : vocabularyList(Vocabulary::CommandTypes, kCommandTypePolicy)) {
        if (type.value != kDimUpValue && type.value != kDimDownValue)
            m_type->addItem(type.item);
    }
    grid->addWidget(m_type, 3, 1);

    // Entry and list share one grid cell, and setupPrm() shows the one the row's plan asks for.
    for (int r = 0; r < 4; ++r) {
        Row &row = m_rows[r];
        row.title = new QtMaterialLabel(tr("Prm%1:").arg(r + 1), this);
        row.entry = numberField(this);
        row.list = makeChoiceList(this);
        row.caption = new QtMaterialLabel(this);
        grid->addWidget(row.title, 4 + r, 0);
        grid->addWidget(row.entry, 4 + r, 1);
        grid->addWidget(row.list, 4 + r, 1);
        grid->addWidget(row.caption, 4 + r, 2);
        row.list->hide();
        if (r >= 2) {
            row.title->hide();
            row.entry->hide();
            row.caption->hide();
        }
    }
    m_slider = new SliderCtrl(this);
    m_slider->setRange(0, 100);
    m_slider->hide();
    // Lies in the cell of the second row's entry and list, as the time control lies in the
    // third's. That is why resetRow() treats these two rows specially.
    grid->addWidget(m_slider, 5, 1);
    m_time = new TimeCtrl(this);
    m_time->hide();
    grid->addWidget(m_time, 6, 1);

    auto *buttons = new QHBoxLayout;
    auto *prev = new QtMaterialFlatButton(tr("Prev"), 7, this);
    auto *save = new QtMaterialFlatButton(tr("Save"), 7, this);
    auto *next = new QtMaterialFlatButton(tr("Next"), 7, this);
    buttons->addWidget(prev);
    buttons->addWidget(save);
    buttons->addWidget(next);
    grid->addLayout(buttons, 8, 0, 1, 3);
    // The empty row below the buttons takes the spare height and keeps the form at the top.
    grid->setRowStretch(9, 1);
    // Room for the widest caption, so that the fields keep their width whatever the type.
    grid->setColumnMinimumWidth(
        2, m_rows[0].caption->fontMetrics().horizontalAdvance(tr("(Running Time(mm:ss))")) + 10);

    for (QtMaterialLineEdit *field : {m_subnet, m_device, m_rows[0].entry, m_rows[1].entry, m_rows[2].entry,
                                      m_rows[3].entry}) {
        // textChanged also fires on setText(), so limits apply to loaded values too; textEdited
        // fires only on the user's typing, which is what userEdited needs.
        connect(field, &QLineEdit::textChanged, this, &PageSettingRoomManagerMoodsDiyCommand::textChanged);
        connect(field, &QLineEdit::textEdited, this, &PageSettingRoomManagerMoodsDiyCommand::userEdited);
    }
    // The fourth row's list is left out because no row depends on it. It is included below, where
    // a choice only marks the form as edited.
    for (QtMaterialComboBox *list : {m_type, m_rows[0].list, m_rows[1].list, m_rows[2].list}) {
        connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &PageSettingRoomManagerMoodsDiyCommand::comboBoxChange);
    }
    // activated comes only from the user, unlike currentIndexChanged, which also fires while lists
    // are filled.
    for (QtMaterialComboBox *list : {m_type, m_rows[0].list, m_rows[1].list, m_rows[2].list, m_rows[3].list})
        connect(list, QOverload<int>::of(&QComboBox::activated), this, &PageSettingRoomManagerMoodsDiyCommand::userEdited);
    connect(m_slider, &SliderCtrl::valueChanged, this, &PageSettingRoomManagerMoodsDiyCommand::valueChanged);
    connect(m_time, &TimeCtrl::timeEdited, this, &PageSettingRoomManagerMoodsDiyCommand::userEdited);
    connect(prev, &QAbstractButton::clicked, this, &PageSettingRoomManagerMoodsDiyCommand::pushButtonPrev_clicked);
    connect(save, &QAbstractButton::clicked, this, &PageSettingRoomManagerMoodsDiyCommand::pushButtonSave_clicked);
    connect(next, &QAbstractButton::clicked, this, &PageSettingRoomManagerMoodsDiyCommand::pushButtonNext_clicked);
    connect(&g_broadcastSocket, &BroadcastSocket::signalsPageEnter, this,
            &PageSettingRoomManagerMoodsDiyCommand::slotsPageEnter);
    // The rows of the first type, so that a blank form is read back by its rules.
    for (int row = 1; row <= 4; ++row)
        setupPrm(row);
}

void PageSettingRoomManagerMoodsDiyCommand::slotsPageEnter(QString moodId, QString roomId)
{
    // The signal is shared by the pages, so a hidden one ignores it.
    if (!isVisible())
        return;
    m_index = 0;
    // Reset before showBlank(), whose type change can refill the rows from m_current.
    m_current = MoodCommand();
    m_moodId = moodId.toInt();
    m_roomId = roomId.toInt();
    m_commands.clear();
    // Stands as the first new command, with ID 1, when the mood has no commands yet.
    showBlank(1);
    loadCommands();
    if (!m_commands.isEmpty()) {
        m_current = m_commands.first();
        showCommand();
    }
}

void PageSettingRoomManagerMoodsDiyCommand::loadCommands()
{
    moodCommands(m_moodId, m_roomId, m_commands);
}

void PageSettingRoomManagerMoodsDiyCommand::showBlank(int commandId)
{
    // A counter and not a flag, because setupPrm() counts up and down again inside this phase.
    ++m_building;
    m_commandId->setText(QString::number(commandId));
    m_subnet->clear();
    m_device->clear();
    // A change of index runs comboBoxChange() at once, which rebuilds all four rows for the first
    // type.
    m_type->setCurrentIndex(0);
    for (Row &row : m_rows) {
        row.entry->clear();
        row.list->clear();
        row.caption->clear();
    }
    m_slider->setValue(0);
    --m_building;
    m_edited = true;  // a new command is always read from the form
}

// Shows m_current. Types and rows are set inside one building phase, so m_edited ends up false and
// an untouched command is later kept as it was stored.
void PageSettingRoomManagerMoodsDiyCommand::showCommand()
{
    ++m_building;
    m_commandId->setText(QString::number(m_current.command_id));
    m_subnet->setText(QString::number(m_current.subnet_id));
    m_device->setText(QString::number(m_current.device_id));
    // 85 and 89 belong to a switch and a broadcast type each: a broadcast
    // stores prm1 255, so that picks the broadcast entry.
    QString typeText;
    const QList<VocabularyEntry> types = vocabularyList(Vocabulary::CommandTypes, kCommandTypePolicy);
    for (const VocabularyEntry &type : types) {
        if (type.value != m_current.command_type || type.value == kDimUpValue || type.value == kDimDownValue)
            continue;
        const bool broadcast = type.index == DiyCodec::BroadcastScene || type.index == DiyCodec::BroadcastChannel;
        if (typeText.isEmpty() || (broadcast && m_current.prm1 == DiyCodec::kBroadcastPrm1))
            typeText = type.item;
    }
    // A type with no entry in the list leaves the selection alone. The command itself survives as
    // long as the user changes nothing.
    const int entry = m_type->findText(typeText);
    if (entry >= 0)
        m_type->setCurrentIndex(entry);
    // Needed even after setCurrentIndex(): with two commands of the same type in a row the index
    // doesn't change, no signal fires, and the old parameters would stay on screen.
    for (int row = 1; row <= 4; ++row)
        setupPrm(row);
    --m_building;
    m_edited = false;
}

// Looked up by text, since the two entries left out of the list make its own positions differ from
// the vocabulary's.
int PageSettingRoomManagerMoodsDiyCommand::typeIndex() const
{
    return vocabularyIndex(Vocabulary::CommandTypes, kCommandTypePolicy, m_type->currentText());
}

// The first row chooses a function only for panel and audio commands, each with its own vocabulary
// policy; other types count as function 0.
int PageSettingRoomManagerMoodsDiyCommand::functionIndex() const
{
    const int type = typeIndex();
    if (type == DiyCodec::PanelControl)
        return vocabularyIndex(Vocabulary::Functions, kPanelFunctions, m_rows[0].list->currentText());
    if (type == DiyCodec::AudioPlayer)
        return vocabularyIndex(Vocabulary::Functions, kAudioFunctions, m_rows[0].list->currentText());
    return 0;
}

// Collects the selections that the shape of other rows depends on. It reads the plans stored in
// the rows, so a row's plan must be in place before its list starts to signal.
DiyRows::Choices PageSettingRoomManagerMoodsDiyCommand::choices() const
{
    DiyRows::Choices c;
    c.function = functionIndex();
    auto chosen = [this](int r) {
        const Row &row = m_rows[r - 1];
        // An empty list reports index -1, which counts as the first entry here.
        if (row.plan.kind == Kind::TwoEntry)
            return qMax(0, row.list->currentIndex());
        if (row.plan.kind == Kind::List)
            return vocabularyIndex(vocabularyOf(row.plan.source), row.plan.policy, row.list->currentText());
        return 0;
    };
    c.prm2 = chosen(2);
    c.prm3 = chosen(3);
    return c;
}

// Brings a row back to a neutral state before it gets a new plan. Clearing its widgets fires
// signals, so it has to run inside a building phase or the form would count as edited.
void PageSettingRoomManagerMoodsDiyCommand::resetRow(int row)
{
    Row &r = m_rows[row - 1];
    r.entry->clear();
    r.entry->setEnabled(true);
    r.entry->hide();
    r.list->clear();
    r.list->hide();
    r.caption->clear();
    // A default plan keeps choices() from reading the cleared list by the old rules.
    r.plan = RowPlan();
    if (row == 2) {
        r.title->show();
        m_slider->setValue(0);
        m_slider->hide();
    } else if (row >= 3) {
        r.title->hide();
        r.caption->hide();
        if (row == 3) {
            m_time->setTime(QString());
            m_time->hide();
        }
    }
}

// Rebuilds one row from the type, the choices and m_current; what was typed in the row before is
// dropped. Rows must be set up from top to bottom, because a plan may depend on the choices above
// it.
void PageSettingRoomManagerMoodsDiyCommand::setupPrm(int row)
{
    ++m_building;
    resetRow(row);
    Row &r = m_rows[row - 1];
    const RowPlan p = DiyRows::plan(row, typeIndex(), choices());
    const DiyRows::Shown shown = DiyRows::show(p, m_current);
    r.title->setVisible(p.titleVisible);
    switch (p.kind) {
    case Kind::Entry:
        r.entry->show();
        r.plan = p;  // before the text, so that its cap is the row's
        r.entry->setText(shown.entry);
        break;
    case Kind::Fixed:
        r.entry->setText(tr(qPrintable(p.first)));
        r.entry->setEnabled(false);
        r.entry->show();
        break;
    case Kind::List: {
        const QList<VocabularyEntry> items = vocabularyList(vocabularyOf(p.source), p.policy);
        // Set before filling: the first addItem() selects entry 0 and fires comboBoxChange(),
        // which sets up the rows below and reads this plan through choices().
        r.plan = p;
        for (const VocabularyEntry &item : items)
            r.list->addItem(item.item);
        r.list->setCurrentIndex(vocabularyIndexOfValue(vocabularyOf(p.source), p.policy, shown.value));
        r.list->show();
        break;
    }
    case Kind::TwoEntry:
        // Stored early for the same reason as for a vocabulary list.
        r.plan = p;
        r.list->addItem(tr(qPrintable(p.first)));
        r.list->addItem(tr(qPrintable(p.second)));
        r.list->setCurrentIndex(shown.second ? 1 : 0);
        r.list->show();
        break;
    case Kind::Slider:
        m_slider->setValue(shown.slider);
        m_slider->show();
        break;
    case Kind::Time:
        m_time->setTime(shown.time);
        m_time->show();
        break;
    case Kind::Hidden:
        break;
    }
    r.plan = p;
    // A slider's caption is a printf format that takes the level, so it is filled in here and
    // later rewritten by valueChanged().
    if (p.kind == Kind::Slider)
        r.caption->setText(QString::asprintf(qPrintable(tr(qPrintable(p.caption))), shown.slider));
    else if (!p.caption.isEmpty())
        r.caption->setText(tr(qPrintable(p.caption)));
    if (row >= 3)
        r.caption->setVisible(!p.caption.isEmpty() && p.kind != Kind::Hidden);
    --m_building;
}

// Rebuilds the rows below the list that changed: a new type rebuilds all four, a change in row 2
// only rows 3 and 4.
void PageSettingRoomManagerMoodsDiyCommand::comboBoxChange(int index)
{
    // Clearing a list reports -1, and that must not trigger a rebuild in the middle of resetRow().
    if (index < 0)
        return;
    QObject *list = sender();
    int first = 0;
    if (list == m_type)
        first = 1;
    else if (list == m_rows[0].list)
        first = 2;
    else if (list == m_rows[1].list)
        first = 3;
    else if (list == m_rows[2].list)
        first = 4;
    if (first == 0)
        return;
    for (int row = first; row <= 4; ++row)
        setupPrm(row);
}

void PageSettingRoomManagerMoodsDiyCommand::textChanged(QString text)
{
    auto *field = qobject_cast<QtMaterialLineEdit *>(sender());
    if (!field)
        return;
    DiyCodec::Field which = DiyCodec::Field::SubnetId;
    if (field == m_device)
        which = DiyCodec::Field::DeviceId;
    for (int r = 0; r < 4; ++r) {
        // Relies on the four parameter fields following one another in the enum, so that row index
        // 2 gives the third.
        if (field == m_rows[r].entry)
            which = DiyCodec::Field(int(DiyCodec::Field::Prm1) + r);
    }
    if (field != m_subnet && field != m_device && !field->isEnabled())
        return;  // the broadcast text of a disabled first row
    // For this type the second entry of row 2's list changes the limit, so it is passed along.
    const bool goToLevel = typeIndex() == DiyCodec::UpbScene && m_rows[1].list->currentIndex() == 1;
    const QString capped =
        DiyCodec::cappedText(text, DiyCodec::entryCap(which, typeIndex(), functionIndex(), goToLevel));
    // setText() calls this slot again; comparing first ends that recursion once the text is within
    // its limit.
    if (capped != text)
        field->setText(capped);
}

void PageSettingRoomManagerMoodsDiyCommand::valueChanged(int value)
{
    // The slider also signals when it is set by code, which must not count as an edit.
    if (m_building == 0)
        userEdited();
    QtMaterialLabel *caption = m_rows[1].caption;
    const QString text = caption->text();
    // Everything from the first percent sign on is replaced, so a caption ending in "%20)" becomes
    // "%35)" at level 35. Captions without the sign stay as they are.
    const int percent = text.indexOf(QLatin1Char('%'));
    if (percent < 0)
        return;
    caption->setText(QStringLiteral("%1%%2)").arg(text.left(percent)).arg(value));
}

void PageSettingRoomManagerMoodsDiyCommand::userEdited()
{
    if (m_building == 0)
        m_edited = true;
}

MoodCommand PageSettingRoomManagerMoodsDiyCommand::formToCommand() const
{
    // An untouched command is returned as stored and not rebuilt from the widgets, so values the
    // form can't show aren't lost.
    if (!m_edited) {
        MoodCommand kept = m_current;
        kept.command_id = m_commandId->text().toInt();
        return kept;
    }
    MoodCommand c;
    c.command_id = m_commandId->text().toInt();
    c.command_type = quint8(vocabularyValue(Vocabulary::CommandTypes, kCommandTypePolicy, m_type->currentText()));
    c.subnet_id = DiyCodec::entryByte(m_subnet->text());
    c.device_id = DiyCodec::entryByte(m_device->text());
    // Gathers the raw state of the row's possible inputs; the stored plan decides in
    // DiyRows::store() which one counts and where it goes.
    for (int r = 0; r < 4; ++r) {
        const Row &row = m_rows[r];
        DiyRows::Input in;
        in.entry = row.entry->text();
        in.second = row.list->currentIndex() == 1;
        if (row.plan.kind == Kind::List)
            in.listValue = vocabularyValue(vocabularyOf(row.plan.source), row.plan.policy, row.list->currentText());
        in.slider = m_slider->value();
        in.time = m_time->time();
        DiyRows::store(row.plan, in, c);
    }
    return c;
}

// Matches by command ID, not by position: a known ID is overwritten in place and a new one is
// appended, which keeps m_index valid for the commands before it.
void PageSettingRoomManagerMoodsDiyCommand::storeCurrent()
{
    m_current = formToCommand();
    for (MoodCommand &c : m_commands) {
        if (c.command_id == m_current.command_id) {
            c = m_current;
            return;
        }
    }
    m_commands.append(m_current);
}

bool PageSettingRoomManagerMoodsDiyCommand::validate()
{
    // Both addresses must be other than 0. Prev, Next and Save check this first, so an incomplete
    // form never enters the list.
    if (DiyCodec::entryNumber(m_subnet->text()) != 0 && DiyCodec::entryNumber(m_device->text()) != 0)
        return true;
    emit g_broadcastSocket.signalsInformation(tr("Please input the complete content!"));
    return false;
}

// Stores the form before moving on. Beyond the last command it opens a blank one: with a single
// command, m_index goes from 0 to 1, equals the size, and ID 2 is offered. The blank joins the
// list only when it is stored in turn.
void PageSettingRoomManagerMoodsDiyCommand::pushButtonNext_clicked()
{
    if (!validate())
        return;
    storeCurrent();
    ++m_index;
    if (m_index < m_commands.size()) {
        m_current = m_commands.at(m_index);
        showCommand();
        return;
    }
    // Cleared first, so the blank form's rows aren't filled from the command just left.
    m_current = MoodCommand();
    showBlank(m_commandId->text().toInt() + 1);
}

void PageSettingRoomManagerMoodsDiyCommand::pushButtonPrev_clicked()
{
    if (!validate())
        return;
    // Tested before storing, so at the first command nothing changes and only the message appears.
    if (m_index <= 0) {
        emit g_broadcastSocket.signalsInformation(tr("End!"));
        return;
    }
    // A new command at the end is appended here, so going back from it doesn't lose it.
    storeCurrent();
    --m_index;
    m_current = m_commands.at(m_index);
    showCommand();
}

void PageSettingRoomManagerMoodsDiyCommand::pushButtonSave_clicked()
{
    if (!validate())
        return;
    storeCurrent();
    // Replaces the mood's commands as a whole. After a failure the page stays open with its edits
    // still in m_commands, so Save can be pressed again.
    if (!replaceMoodCommands(m_moodId, m_roomId, m_commands)) {
        emit g_broadcastSocket.signalsInformation(tr("Saving the commands failed!"));
        return;
    }
    const QString form = pageIdText(PageId::MoodsInformation);
    // Leaves for the mood's page, with both IDs joined in one text: mood 4 in room 2 gives "4-2".
    emit g_broadcastSocket.signalsPageIdChanged(form, form, QStringLiteral("%1-%2").arg(m_moodId).arg(m_roomId),
                                                tr("0"));
}
