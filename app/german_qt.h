#pragma once

class QCoreApplication;

// Installs Qt's own German translations (qtbase_de, from Qt's translation folder), so that
// standard dialogs and buttons and the edits' context menus speak German whatever the system's
// language is. Returns false when they cannot be loaded; Qt then speaks English.
bool installGermanQtTranslations(QCoreApplication& application);
