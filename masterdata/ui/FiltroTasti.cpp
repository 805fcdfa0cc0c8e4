/*
 * Hands the box and its filter over to filtrocasella::Applica.
 */
#include "masterdata/ui/FiltroTasti.h"

#include "core/ui/FiltroCasella.h"

void ApplicaFiltroTasti(QLineEdit* casella, FunzioneFiltroTasti filtro) { filtrocasella::Applica(casella, std::move(filtro)); }
