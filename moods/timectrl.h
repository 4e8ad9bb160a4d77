#pragma once

#include <QString>
#include <QWidget>

class QtMaterialLineEdit;

// Two numbers of 0 to 59 around a colon, such as the minutes and seconds of a
// running time, exchanged as "m:s" text.
class TimeCtrl : public QWidget
{
    Q_OBJECT

public:
    explicit TimeCtrl(QWidget *parent = nullptr);

    // "%d:%d" of both fields without leading zeros; an empty field is 0.
    QString time() const;
    // Reads "%d:%d"; a missing number is 0.
    void setTime(const QString &text);

    QtMaterialLineEdit *firstField() const { return m_first; }
    QtMaterialLineEdit *secondField() const { return m_second; }

signals:
    // The user typed into either field (not emitted by setTime), so a
    // command shown without an edit can keep its stored bytes.
    void timeEdited();

private slots:
    void textChanged(const QString &text);
    void editingFinished();

private:
    QtMaterialLineEdit *m_first = nullptr;
    QtMaterialLineEdit *m_second = nullptr;
};
