// The issuer and recipient of an NF-e, and the places where the goods are picked up and delivered.
#pragma once

#include "core/codes.h"
#include "core/collection.h"
#include "core/currency.h"
#include "core/date_time.h"
#include "core/xml/gerador.h"

#include <string>
#include <string_view>

namespace emissor::core {

/// What the layout writes for an address abroad.
inline constexpr int kMunicipalityCodeAbroad = 9999999;
inline constexpr std::string_view kMunicipalityNameAbroad = "EXTERIOR";
inline constexpr std::string_view kStateAbroad = "EX";

struct TEndereco {
    std::string xLgr;
    std::string nro = "SEM NUMERO";
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    std::string UF;
    int CEP = 0;
    int cPais = kBrazilCountryCode;
    std::string xPais = "BRASIL";
    std::string fone;
};
using TenderEmit = TEndereco;
using TenderDest = TEndereco;

struct TEmit {
    std::string CNPJCPF;
    std::string xNome;
    std::string xFant;
    TenderEmit EnderEmit;
    std::string IE;
    std::string IEST;
    std::string IM;
    std::string CNAE;
    TCRT CRT = TCRT::crtRegimeNormal;
};

/// Filled only in a note that the tax office issued on a taxpayer's behalf.
struct TAvulsa {
    std::string CNPJ;
    std::string xOrgao;
    std::string matr;
    std::string xAgente;
    std::string fone;
    std::string UF;
    std::string nDAR;
    TDateTime dEmi;
    Currency vDAR;
    std::string repEmi;
    TDateTime dPag;
};

struct TDest {
    std::string CNPJCPF;
    std::string idEstrangeiro;
    std::string xNome;
    TenderDest EnderDest;
    TIndIEDest indIEDest{};
    std::string IE;
    std::string ISUF;
    std::string IM;
    std::string Email;
};

struct TLocal {
    std::string CNPJCPF;
    std::string xLgr;
    std::string nro;
    std::string xCpl;
    std::string xBairro;
    int cMun = 0;
    std::string xMun;
    std::string UF;
};
using TRetirada = TLocal;
using TEntrega = TLocal;

/// Somebody who may obtain the note's XML from the authority.
struct TautXMLCollectionItem {
    std::string CNPJCPF;
};
using TautXMLCollection = Collection<TautXMLCollectionItem>;

} // namespace emissor::core
