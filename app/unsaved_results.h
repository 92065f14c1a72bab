#pragma once
// Measured results that were not saved yet: New, Measure, Open and close ask
// the same question before they go on.

bool has_unsaved_results();

#include <QString>

// The question before a command that would replace unsaved results (Open
// words its Russian text differently).
inline const QString Unsaved_Results_Question =
    QStringLiteral("Вы не сохранили результаты детекции. Сохранить существующий протокол?");

// IDYES, IDNO or IDCANCEL.
int Ask_Save_Unsaved_Results(const QString& russian_question = Unsaved_Results_Question);
