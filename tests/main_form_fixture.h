/*
 * Each test gets its own main window and a fresh temporary program folder. SetUp fixes the decimal
 * separator to a point, builds the form, resets the shared protocol and settings globals, and only
 * then points App_Dir, Set_Ini_Path and Protocol_Dat_Path into the folder, replacing whatever
 * paths the constructor derived. TearDown closes a visible window, then restores the decimal
 * separator.
 */
#pragma once
// A main window whose program folder is a fresh temporary folder, with the
// shared state of an earlier test cleared.
#include "app/main_form.h"
#include "app/main_globals.h"
#include "app/settings_state.h"
#include "platform/text/decimal_separator.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class Main_Form_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ASSERT in SetUp ends SetUp only, and Google Test then skips the test body, so no test
        // runs against a missing folder.
        ASSERT_TRUE(dir.isValid());
        override_decimal_separator(u'.');
        form = std::make_unique<TMain_Form>();
        Prot = {};
        Settings_Saved = {};
        // Default Global_Data is applied to the form, so settings left by a previous test's window
        // are overwritten.
        apply_settings(Global_Data{}, *form);
        Protocol_Dat_Lines = {};
        Protocol_Dat_Changed = 0;
        // The trailing slash lets path(), Set_Ini_Path and Protocol_Dat_Path append a bare file
        // name.
        App_Dir = dir.path() + '/';
        Set_Ini_Path = App_Dir + "Set.ini";
        Protocol_Dat_Path = App_Dir + "Protocol.dat";
    }

    void TearDown() override
    {
        if (form && form->isVisible()) {
            // Leave without questions whatever the test left behind.
            Protocol_Created = 0;
            // With the saved settings equal to the current ones and no protocol created, close has
            // nothing to ask about.
            Settings_Saved = current_settings(*form);
            form->close();
        }
        form.reset();
        // std::nullopt ends the override set in SetUp, so tests outside this fixture see the
        // normal separator.
        override_decimal_separator(std::nullopt);
    }

    QString path(const QString& name) const { return App_Dir + name; }

    // A failed open ends this helper through ASSERT, but the calling test carries on.
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        // A file that cannot be opened reads as an empty QByteArray, so a missing file and an
        // empty one look alike.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Declared before form, so the window is destroyed before the folder it points at is removed.
    QTemporaryDir dir;
    std::unique_ptr<TMain_Form> form;
};
