select G.CD_MOTORISTA
from dbo.GRID_MOTORISTAS G with (nolock)
where G.DT_INI_JORNADA is not null
  and (G.DT_FIM_JORNADA is null or G.DT_FIM_JORNADA < G.DT_INI_JORNADA)
