#pragma once

#include "material/qtmaterialtextfield.h"

#include <QStringList>

class QtMaterialAutoCompletePrivate;

// A text field that offers the entries of its data source containing the
// typed text, as a column of buttons in a menu just below the field.
class QtMaterialAutoComplete : public QtMaterialTextField
{
    Q_OBJECT

public:
    explicit QtMaterialAutoComplete(QWidget* parent = nullptr);
    ~QtMaterialAutoComplete() override;

    void setDataSource(const QStringList& data);
    QStringList dataSource() const;

    // The drop-down holding the result buttons (a sibling of the field).
    QWidget* menu() const;

signals:
    void itemSelected(QString text);

protected slots:
    void updateResults(QString text);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Q_DISABLE_COPY(QtMaterialAutoComplete)
    Q_DECLARE_PRIVATE_D(QtMaterialTextField::m_d, QtMaterialAutoComplete)
};
