#pragma once
// File work of the report logo loader: "logo/logo.jpg" in the application folder.

#include <QByteArray>
#include <QString>

// Makes sure the folder "logo" exists in pastaApp and deletes "logo.jpg" inside it when present.
// Returns the path of "logo.jpg"; empty when the folder cannot be made or the old file stays.
QString PrepararArquivoLogo(const QString& pastaApp);

// Writes the picture bytes to caminho atomically. Empty bytes or path write nothing. False on any
// error (the report then prints without a logo).
bool GravarArquivoLogo(const QString& caminho, const QByteArray& bytes);
