#pragma once
// A measured two-test protocol and, written by hand, the result file it must
// give in each language.
#include "app/protocol.h"
#include "platform/text/cp1251.h"

#include <QString>

// HBV: three tubes, the last a background tube; MULTI: one tube whose texts
// are all longer than their fields. Column texts carry the blanks that centre
// them in the grid.
inline Protocol sample_protocol()
{
    Protocol p;
    p.Protocol_Tests = "HBV\r\nMULTI\r\n";
    p.Col_Tube[0] = "   1\r\n  A 1\r\n   3\r\n";
    p.Col_Sample[0] = "  Иванов\r\n\r\n   K-\r\n";
    p.Col_Result[0] = "  +\r\nfailure\r\n фон\r\n";
    p.Col_Fam[0] = " 3.50\r\n 1.00\r\n 0.20\r\n";
    p.Col_Hex[0] = " 2.00\r\n abc\r\n 0.10\r\n";
    p.Col_Rox[0] = "\r\n\r\n\r\n";
    p.Col_Cy5[0] = "\r\n\r\n\r\n";
    p.Test_Note[0] = "контроль партии";
    p.Test_Amount[0] = 3;
    p.Test_Background[0] = 1;
    p.Test_Norm_Fam[0] = 0.853f;
    p.Test_Norm_Hex[0] = 1250;
    p.Test_Max_Fam[0] = 1234567;
    p.Test_Max_Hex[0] = 2;
    p.Test_Lim[0] = {1.5f, 3, 1.25f, 0, 0, 0, 0, 0};
    p.Test_Code[0] = 0xA4;

    p.Col_Tube[1] = "12345678901234567\r\n";
    p.Col_Sample[1] = "ABCDEFGHIJKLMNOP\r\n";
    p.Col_Result[1] = "\r\n";
    p.Col_Fam[1] = "1234.5678\r\n";
    p.Col_Hex[1] = "-0.5\r\n";
    p.Col_Rox[1] = "7\r\n";
    p.Col_Cy5[1] = "12,5\r\n";
    p.Test_Amount[1] = 1;
    p.Test_Lim[1] = {1e-5f, 2, 0.5f, 4, 0.25f, 1e6f, -1, 100000};
    p.Test_Code[1] = 0x90;
    return p;
}

struct Sample_Labels {
    const char* date;
    const char* protocol;
    const char* op;
    const char* test;
    const char* lim;
    const char* note;
    const char* norm;
    const char* max;
    const char* amount;
};

inline const Sample_Labels Russian_Labels{"Дата: ",      "Протокол: ",   "Оператор: ", "Тест: ",  "Пределы: ",
                                          "Примечание: ", "Нормировка: ", "Максимум: ", "Кол-во: "};
inline const Sample_Labels English_Labels{"Date: ", "Protocol: ", "Operator: ", "Test: ",  "Lim: ",
                                          "Note: ", "Norm: ",     "Max: ",      "Amount: "};

// The file of sample_protocol() with the date " 5 марта 2025,  9:05:02",
// protocol 12 of Ivanov and the instrument text `info`.
inline QByteArray sample_file(const Sample_Labels& l, const QString& info)
{
    const QString text = QString::fromUtf8(l.date) + " 5 марта 2025,  9:05:02\r\n"
        + l.protocol + "12 " + info + "\r\n"
        + l.op + "Ivanov\r\n"
        + l.test + "HBV 164\r\n"
        + l.lim + "1.5 3 1.25 0 0 0 0 0\r\n"
        + l.note + "контроль партии\r\n"
        + l.norm + "0.853 1250 0 0\r\n"
        + l.max + "1.23457e+06 2 0 0\r\n"
        + l.amount + "3\r\n"
        //  tube (17)        sample (15)      result (11)  Fam     Hex     Rox     Cy5
        + "                1         Иванов          +    3.50    2.00                \r\n"
        + "              A_1                   failure    1.00     abc                \r\n"
        + "                3             K-        фон    0.20    0.10                \r\n"
        + l.test + "MULTI 144\r\n"
        + l.lim + "1e-05 2 0.5 4 0.25 1e+06 -1 100000\r\n"
        + l.note + "\r\n"
        + l.norm + "0 0 0 0\r\n"
        + l.max + "0 0 0 0\r\n"
        + l.amount + "1\r\n"
        + "12345678901234567 ABCDEFGHIJKLMN            1234.56    -0.5       7    12,5\r\n"
        + "$$$\r\n";
    return to_cp1251(text);
}
