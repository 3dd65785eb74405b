#pragma once

// Registers the administration screens in the ribbon's table of screens: TFrmCadUsuario,
// TFrmCadPerfil and the password window TFrmSenha (for the session user).
void RegistrarTelasAdmin();
