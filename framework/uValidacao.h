#pragma once

class DataSet;

// Walks the fields in order; the first required field whose value is null or whose text is
// empty raises the alert 'O campo "<display label>" deve ser preenchido!' and gives false.
bool CamposObrigatoriosPreenchidos(DataSet& ds);
