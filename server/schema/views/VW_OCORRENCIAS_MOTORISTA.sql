select O.CD_MOTORISTA, O.CD_CONTROLE, O.VL_TIPO, O.VL_STATUS_OCORRENCIA
from dbo.OCORRENCIAS_MOTORISTA O with (nolock)
where O.VL_STATUS_OCORRENCIA = 0
  and O.VL_TIPO = 2
  and O.CD_OCORRENCIA = (select max(O2.CD_OCORRENCIA)
                         from dbo.OCORRENCIAS_MOTORISTA O2 with (nolock)
                         where O2.CD_MOTORISTA = O.CD_MOTORISTA
                           and O2.VL_STATUS_OCORRENCIA = 0
                           and O2.VL_TIPO = 2)
