#pragma once

#include <QDialog>
#include <QString>

class QtMaterialSnackbar;
class SnackbarFeed;

// Base of every page the main window shows and of every dialog: the page's
// id and display name, the dark page background, and a snackbar of its own
// for the texts of its signalsInformation (a flood of them is cut short, and
// they go when the page is hidden).
class MyDialog : public QDialog
{
    Q_OBJECT

public:
    // A plain dialog: empty page id and name.
    explicit MyDialog(QWidget *parent = nullptr);
    // A page of the main window.
    MyDialog(const QString &id, const QString &name, QWidget *parent = nullptr);
    ~MyDialog() override;

    QString pageId() const;
    QString pageName() const;
    void setPageName(const QString &name);

    // Refreshable pages start a refresh of their tiles here.
    virtual void refresh();

    QtMaterialSnackbar *snackbar() const { return m_snackbar; }

    // Set by a page while it fills its own controls, so their change handlers
    // return at once.
    bool loading = false;

signals:
    void signalsInformation(QString info);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void slotsInformation(QString info);

private:
    void init();

    QtMaterialSnackbar *m_snackbar = nullptr;
    SnackbarFeed *m_snackbarFeed = nullptr;
    QString m_pageId;
    QString m_pageName;
};
