#pragma once
// Login password digest and check.

#include <QString>

// MD5 of the password immediately followed by the user id in decimal, every character outside
// 7-bit ASCII taken as '?', as 32 upper-case hexadecimal characters.
QString DigestSenha(const QString& senha, int cdUsuario);

// True when the text is exactly 32 upper-case hexadecimal characters.
bool SenhaEhDigest(const QString& texto);

// Value stored for a new user until a password is set: not a digest, never accepted.
QString MarcadorSenhaInicial();

// Login check against the stored NM_SENHA:
//  - a digest is compared (in constant time) with the digest of the typed password only, never with
//    the typed text itself;
//  - any other stored text (a password from before digests) must equal the typed text exactly;
//  - the initial marker and an empty stored value never pass.
bool SenhaConfere(const QString& digitada, int cdUsuario, const QString& armazenada);
