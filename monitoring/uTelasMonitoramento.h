#pragma once
// Registers the monitoring screens ("Grid Motoristas", "Dashboard") in the table of screens.
void RegistrarTelasMonitoramento();
