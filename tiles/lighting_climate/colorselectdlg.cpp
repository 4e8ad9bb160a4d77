/*
 * Edits a copy of one light's levels with a column of sliders and a colour wheel that follow each
 * other. The constructor builds the rows for the light's kind and starts a short timer, after
 * which initDlgCtrl() puts the stored levels into the sliders. From then on a moved slider
 * recolours the wheel through valueChanged(), and a dragged wheel moves the sliders through
 * colorChanged(). The sliders hold the working state: colorSelected() reads them back into `light`
 * in the units of the record and accepts.
 */
#include "tiles/lighting_climate/colorselectdlg.h"

#include "core/conversions.h"
#include "frame/dialoglook.h"
#include "frame/sliderctrl.h"
#include "material/qtmaterialiconbutton.h"
#include "material/qtmateriallabel.h"
#include "tiles/lighting_climate/colorpickerctrl.h"
#include "tiles/lighting_climate/lightcolor.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>

ColorSelectDlg::ColorSelectDlg(LightRecord record, QWidget *parent)
    : MyDialog(parent)
    , light(record)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ColorSelectDlg"));
    resize(400, 300);
    setWindowTitle(tr("Dialog"));
    setDialogLook(this);

    auto *close = createCloseButton(this);
    auto *title = new QtMaterialLabel(tr("RGB Selection"));
    // The length is bounded by the field's size, so a remark that fills the whole field without a
    // terminating zero is still read within it.
    auto *name = new QtMaterialLabel(
        QString::fromUtf8(light.light_remark, int(qstrnlen(light.light_remark, sizeof light.light_remark))));

    m_picker = new ColorPickerCtrl;
    connect(m_picker, &ColorPickerCtrl::colorChanged, this, &ColorSelectDlg::colorChanged);
    connect(m_picker, &ColorPickerCtrl::colorSelected, this, &ColorSelectDlg::colorSelected);

    auto *controls = new QGridLayout;
    controls->setSpacing(20);
    if (isMultiChannel()) {
        // The wheel gets its colour at once, while the sliders stay at their start until the timer
        // runs initDlgCtrl().
        m_picker->setColor(levelsColor(light.brightness[0], light.brightness[1], light.brightness[2]));
        addRow(controls, tr("Red"), 255);
        addRow(controls, tr("Green"), 255);
        addRow(controls, tr("Blue"), 255);
        if (hasWhiteChannel(light))
            addRow(controls, tr("White"), 100);
    } else if (isColorLight()) {
        // A colour light keeps brightness in slot 0, hue in slot 1 and saturation in slot 2, which
        // is neither the order of the rows nor that of the arguments here.
        m_picker->setColor(hsbColor(light.brightness[1], light.brightness[2], light.brightness[0]));
        addRow(controls, tr("Hue"), 240);
        addRow(controls, tr("Saturation"), 240);
        addRow(controls, tr("Brightness"), 100);
    }
    // The empty row below the last slider takes the spare height, so the rows stay together at the
    // top.
    controls->setRowStretch(m_sliders.size(), 1);

    auto *header = new QGridLayout;
    header->addWidget(title, 0, 0, Qt::AlignCenter);
    header->addWidget(close, 0, 1, Qt::AlignRight | Qt::AlignTop);
    header->setColumnStretch(0, 1);
    header->setRowStretch(1, 1);

    auto *grid = new QGridLayout;
    grid->addLayout(header, 0, 0);
    grid->addWidget(name, 1, 0);
    grid->addWidget(m_picker, 2, 0);
    grid->addLayout(controls, 3, 0);
    grid->setRowStretch(2, 1);
    setLayout(grid);

    setMinimumSize(800, 600);
    setWindowTitle(tr("Color Select"));
    // Shown here already, so modal from the start: exec() of a visible dialog
    // would not make it modal any more.
    setModal(true);
    // Without a window manager the full-screen state alone keeps the form size.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();

    m_startTimer.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, &ColorSelectDlg::initDlgCtrl);
    m_startTimer.start(100);
}

bool ColorSelectDlg::isMultiChannel() const
{
    return light.light_type == LightTypeMultiChannel;
}

bool ColorSelectDlg::isColorLight() const
{
    return light.light_type == LightTypeColor;
}

// Appends one row of caption, slider and value. The slider and its label go into their lists
// together, so one index finds both and equals the grid row. Rows must therefore be added in the
// order of the Row values.
void ColorSelectDlg::addRow(QGridLayout *grid, const QString &caption, int maximum)
{
    const int row = m_sliders.size();
    auto *slider = new SliderCtrl;
    slider->setRange(0, maximum);
    auto *value = new QtMaterialLabel(tr("0"));
    grid->addWidget(new QtMaterialLabel(caption), row, 0);
    grid->addWidget(slider, row, 1);
    grid->addWidget(value, row, 2);
    m_sliders << slider;
    m_values << value;
    connect(slider, &SliderCtrl::valueChanged, this, &ColorSelectDlg::valueChanged);
}

// Rows the light does not have are skipped, and slider() answers 0 for them, so callers need not
// check how many rows were built.
void ColorSelectDlg::setSlider(int row, int value)
{
    if (row < m_sliders.size())
        m_sliders[row]->setValue(value);
}

int ColorSelectDlg::slider(int row) const
{
    return row < m_sliders.size() ? m_sliders[row]->value() : 0;
}

// Fills the sliders from the record. For a multi-channel light a level of 50 becomes the colour
// byte 127, while white stays on its 0..100 scale. It runs from the timer, or earlier from
// colorSelected(), so it stops the timer to keep a later run from overwriting the sliders.
void ColorSelectDlg::initDlgCtrl()
{
    m_startTimer.stop();
    if (isMultiChannel()) {
        setSlider(Red, levelToColorByte(light.brightness[0]));
        setSlider(Green, levelToColorByte(light.brightness[1]));
        setSlider(Blue, levelToColorByte(light.brightness[2]));
        if (hasWhiteChannel(light))
            setSlider(White, light.brightness[3]);
    } else if (isColorLight()) {
        setSlider(Hue, light.brightness[1]);
        setSlider(Saturation, light.brightness[2]);
        setSlider(Brightness, light.brightness[0]);
    }
}

void ColorSelectDlg::valueChanged(int value)
{
    // The row is found from the sending slider, so a call that does not come from one of the row
    // sliders changes nothing.
    const int row = m_sliders.indexOf(qobject_cast<SliderCtrl *>(sender()));
    if (row < 0)
        return;
    m_values[row]->setText(QString::asprintf("%d", value));
    // White has no part in the wheel's colour, so moving that slider updates its label alone.
    if (isMultiChannel() && row != White)
        m_picker->setColor(bytesColor(slider(Red), slider(Green), slider(Blue)));
    else if (isColorLight())
        m_picker->setColor(hsbColor(slider(Hue), slider(Saturation), slider(Brightness)));
}

// Each setSlider() can come back through valueChanged() with a colour mixed from new and old rows.
// The wheel ignores such colours while its marker is held, so the drag is not disturbed.
void ColorSelectDlg::colorChanged(QColor color)
{
    if (isMultiChannel()) {
        setSlider(Red, color.red());
        setSlider(Green, color.green());
        setSlider(Blue, color.blue());
    } else if (isColorLight()) {
        float hue = 0;
        float saturation = 0;
        float lightness = 0;
        rgbToHsl240(quint8(color.red()), quint8(color.green()), quint8(color.blue()), hue, saturation, lightness);
        setSlider(Hue, int(hue));
        setSlider(Saturation, int(saturation));
        // Lightness runs to 240 but full brightness is lightness 120, the reverse of hsbColor():
        // lightness 60 gives brightness 50.
        setSlider(Brightness, int(lightness * 100 / 120));
    }
}

void ColorSelectDlg::colorSelected()
{
    // Accepted before the sliders were filled: fill them first, or the light
    // would be stored as dark.
    if (m_startTimer.isActive())
        initDlgCtrl();
    if (isMultiChannel()) {
        // Bytes go back to levels by rounding to the nearest, so an untouched slider at 127 stores
        // the level 50 it came from.
        light.brightness[0] = colorByteToLevel(slider(Red));
        light.brightness[1] = colorByteToLevel(slider(Green));
        light.brightness[2] = colorByteToLevel(slider(Blue));
        if (hasWhiteChannel(light))
            light.brightness[3] = slider(White);
    } else if (isColorLight()) {
        light.brightness[0] = slider(Brightness);
        light.brightness[1] = slider(Hue);
        light.brightness[2] = slider(Saturation);
    }
    accept();
}

void ColorSelectDlg::paintEvent(QPaintEvent *event)
{
    // The card is painted before the base class paints, so that it lies beneath.
    paintDialogCard(this);
    MyDialog::paintEvent(event);
}
