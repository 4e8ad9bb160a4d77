#pragma once

// The page factory's table: which class the main window builds for a page id.
// Pages live in the libraries above this one, so the application assembles the
// table (app/pagetable.cpp) and hands it to MainWindow::setPageTable before the
// window is built. An id without a row creates nothing, like an unknown id.

#include "frame/pageids.h"

#include <QString>
#include <QVector>

class MyDialog;

// Builds a page with its (translated) id and display name, without parent.
using PageConstructor = MyDialog *(*)(const QString &id, const QString &name);

struct PageRow {
    PageId id;
    PageConstructor create;
};

using PageTable = QVector<PageRow>;

template <class Page>
MyDialog *createPage(const QString &id, const QString &name)
{
    return new Page(id, name, nullptr);
}
