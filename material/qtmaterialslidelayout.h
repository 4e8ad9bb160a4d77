#pragma once

#include <QEasingCurve>
#include <QScopedPointer>
#include <QStackedLayout>

class QtMaterialSlideLayoutPrivate;

// A stacked layout that changes pages with a sideways slide: the old page
// leaves the parent's area while the new one comes in from the other side.
class QtMaterialSlideLayout : public QStackedLayout
{
    Q_OBJECT

    Q_PROPERTY(uint animationDuration READ animationDuration WRITE setAnimationDuration)
    Q_PROPERTY(QEasingCurve::Type animationType READ animationType WRITE setAnimationType)
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)

public:
    explicit QtMaterialSlideLayout(QWidget* parent);
    explicit QtMaterialSlideLayout(QLayout* parentLayout);
    ~QtMaterialSlideLayout() override;

    uint animationDuration() const;
    void setAnimationDuration(uint duration);

    QEasingCurve::Type animationType() const;
    void setAnimationType(QEasingCurve::Type type);

    // Stored only: the slide always runs along the horizontal axis.
    Qt::Orientation orientation() const;
    void setOrientation(Qt::Orientation orientation);

    void setGeometry(const QRect& rect) override;

public slots:
    void slideToIndex(int index);
    void slideToWidget(QWidget* widget);

private slots:
    void outgoingFinished();

private:
    Q_DISABLE_COPY(QtMaterialSlideLayout)
    Q_DECLARE_PRIVATE_D(m_d, QtMaterialSlideLayout)

    void init();

    const QScopedPointer<QtMaterialSlideLayoutPrivate> m_d;
};
