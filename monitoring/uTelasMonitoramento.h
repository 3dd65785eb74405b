#pragma once
// Registers the monitoring screens ("Grid Motoristas") in the ribbon's table of screens.
void RegistrarTelasMonitoramento();
