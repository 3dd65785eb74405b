#pragma once
#include "framework/uFrmCadPadrao.h"
#include "framework/uFrmCadPadraoFicha.h"

// Vehicles and their trackers, CADASTRO_VEICULOS. A driver is on at most one vehicle: saving
// a vehicle with a driver that another vehicle has offers to take it off that vehicle, in the
// same transaction as the save.
class TFrmCadVeiculoFicha : public TFrmCadPadraoFicha {
    Q_OBJECT
public:
    explicit TFrmCadVeiculoFicha(TFrmCadPadrao* lista);
    void btnGravarClick() override;

protected:
    bool ValidarRegistro() override;
    bool AntesDoPost(QString& erro) override;
    QString TextoAuditoriaInclusao() const override;

private:
    int FVeiculoLiberar = 0; // the other vehicle that loses the driver on this save
};

class TFrmCadVeiculo : public TFrmCadPadrao {
    Q_OBJECT
public:
    static constexpr int TelaAuditoria = 2;
    explicit TFrmCadVeiculo(QWidget* dono = nullptr);

protected:
    TFrmCadPadraoFicha* CriarFicha() override;
    QString TextoAuditoriaExclusao() const override;
};
