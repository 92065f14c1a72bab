#pragma once
// The wait window shown while the instrument is searched for.
#include "forms/search_device_design.h"

#include <QPointer>
#include <QWidget>

class TForm_SearchDevice : public QWidget, public Search_Device_Design {
public:
    explicit TForm_SearchDevice(QWidget* owner);

    // Captions in the interface language; centred on the main window.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
};

// Created on first use, owned by the main window.
inline QPointer<TForm_SearchDevice> Form_SearchDevice;

// Shows the wait window and paints it at once: the search that follows keeps
// the user-interface thread busy.
void Show_Search_Window();
void Hide_Search_Window();
// At the program's close.
void Close_Search_Window();
