#pragma once

// Registers "Exportar Dados" (TFrmExportacaoDados, modal) in the ribbon's table of screens.
void RegistrarTelasExportacao();
