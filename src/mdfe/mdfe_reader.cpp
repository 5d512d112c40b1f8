/*
 * Fills a TMDFe from the text of a manifest. TMDFeR::ParseXml first settles which group holds the
 * manifest's data and insists on an Id with digits in it. It then passes each child group to the
 * Read function for that part of the model, and these functions nest, from a discharge town down
 * to the seals of a cargo unit. Two kinds of text are accepted, told apart by XmlGroup::IsPlain: a
 * plain one is followed by its structure, and the other is searched as a whole. Own narrows a read
 * to a group's direct children where nested groups use the same tags.
 */
#include "mdfe/mdfe_reader.h"

#include "core/digits.h"
#include "core/nfe/reading/groups.h"
#include "platform/text.h"

namespace emissor::mdfe {
namespace {

using core::XmlGroup;
using core::reading::ReadEach;
using core::reading::ReadGroup;

/// A group's own fields, from its children alone: a vehicle's UF is never its owner's, nor a transport unit's share
/// that of its cargo.
class Own {
public:
    /// A plain text is read from the children alone anyway.
    explicit Own(const XmlGroup& group)
        : group_(group), children_(group.IsPlain() ? std::vector<XmlGroup>() : group.Children()) {}

    // Outside a plain text the direct child is picked first and the field is read from inside that
    // child, so a tag of the same name deeper in the group is never considered. Integer and Float
    // take the same two steps.
    std::string Text(std::string_view name) const {
        return group_.IsPlain() ? group_.ReadText(name) : Child(name).ReadText(name);
    }
    int Integer(std::string_view name) const {
        return group_.IsPlain() ? group_.ReadInteger(name) : Child(name).ReadInteger(name);
    }
    double Float(std::string_view name) const {
        return group_.IsPlain() ? group_.ReadFloat(name) : Child(name).ReadFloat(name);
    }

private:
    // The first child whose name matches without regard to case wins, so a later duplicate is
    // ignored.
    XmlGroup Child(std::string_view name) const {
        for (const XmlGroup& child : children_)
            if (platform::EqualsNoCase(child.Name(), name))
                return child;
        // Text, Integer and Float read from this empty group without testing it, which is how a
        // missing field passes through them.
        return {};
    }

    // Held by value, so an Own does not depend on the lifetime of the group it was made from.
    XmlGroup group_;
    // Stays empty for a plain group. Child would find nothing there, which is why the three
    // readers ask IsPlain before they use it.
    std::vector<XmlGroup> children_;
};

// Reads straight from the group without Own, because none of these tags is also read in the nested
// infMunCarrega and infPercurso. A new field whose tag occurs in either of them would need Own.
void ReadIde(const XmlGroup& xml, Tide& ide) {
    ide.cUF = xml.ReadInteger("cUF");
    ide.tpAmb = core::CodeToTipoAmbiente(xml.ReadText("tpAmb"));
    ide.tpEmit = CodeToMDFeTpEmitente(xml.ReadText("tpEmit"));
    ide.modelo = xml.ReadText("mod");
    ide.serie = xml.ReadInteger("serie");
    ide.nMDF = xml.ReadInteger("nMDF");
    // Converted from its text so that a value that is no integer raises core::EConvertError,
    // unlike the numbers read with ReadInteger. The exception leaves ParseXml, and the fields
    // assigned above keep their new values.
    ide.cMDF = core::reading::ToInteger("cMDF", xml.ReadText("cMDF"));
    ide.cDV = xml.ReadInteger("cDV");
    ide.modal = CodeToMDFeModal(xml.ReadText("modal"));
    ide.dhEmi = xml.ReadDateTime("dhEmi");
    ide.tpEmis = core::CodeToTipoEmissao(xml.ReadText("tpEmis"));
    ide.procEmi = core::CodeToProcessoEmissao(xml.ReadText("procEmi"));
    ide.verProc = xml.ReadText("verProc");
    ide.UFIni = xml.ReadText("UFIni");
    ide.UFFim = xml.ReadText("UFFim");
    ide.dhIniViagem = xml.ReadDateTime("dhIniViagem");
    ReadEach(xml, "infMunCarrega", ide.infMunCarrega, [](const XmlGroup& town, auto& item) {
        item.cMunCarrega = town.ReadInteger("cMunCarrega");
        item.xMunCarrega = town.ReadText("xMunCarrega");
    });
    ReadEach(xml, "infPercurso", ide.infPercurso,
             [](const XmlGroup& state, auto& item) { item.UFPer = state.ReadText("UFPer"); });
}

void ReadEmit(const XmlGroup& xml, Temit& emit) {
    const Own own(xml);
    emit.CNPJ = own.Text("CNPJ");
    emit.IE = own.Text("IE");
    emit.xNome = own.Text("xNome");
    emit.xFant = own.Text("xFant");
    ReadGroup(xml, "enderEmit", emit.enderEmit, [](const XmlGroup& address, TenderEmit& ender) {
        ender.xLgr = address.ReadText("xLgr");
        ender.nro = address.ReadText("nro");
        ender.xCpl = address.ReadText("xCpl");
        ender.xBairro = address.ReadText("xBairro");
        ender.cMun = address.ReadInteger("cMun");
        ender.xMun = address.ReadText("xMun");
        // Kept as a number, so leading zeros are lost: 01310100 becomes 1310100, and code that
        // prints it has to pad it to eight digits.
        ender.CEP = address.ReadInteger("CEP");
        ender.UF = address.ReadText("UF");
        ender.fone = address.ReadText("fone");
        ender.email = address.ReadText("email");
    });
}

// The group passed in is prop itself, so UF here is the owner's. The vehicle around it has a tag
// of the same name, and ReadVehicle therefore reads its own through Own.
void ReadOwner(const XmlGroup& xml, Tprop& prop) {
    prop.CNPJCPF = xml.ReadCNPJCPF();
    prop.RNTRC = xml.ReadText("RNTRC");
    prop.xNome = xml.ReadText("xNome");
    prop.IE = xml.ReadText("IE");
    prop.UF = xml.ReadText("UF");
    prop.tpProp = core::CodeToProp(xml.ReadText("tpProp"));
}

// Shared by the traction vehicle and the trailers, whose model types differ but have these members
// in common. What belongs to the traction vehicle alone, tpRod and the drivers, is read by
// ReadRodo after this returns.
template <typename Vehicle>
void ReadVehicle(const XmlGroup& xml, Vehicle& vehicle) {
    const Own own(xml);
    vehicle.cInt = own.Text("cInt");
    vehicle.placa = own.Text("placa");
    vehicle.RENAVAM = own.Text("RENAVAM");
    vehicle.tara = own.Integer("tara");
    vehicle.capKG = own.Integer("capKG");
    vehicle.capM3 = own.Integer("capM3");
    vehicle.tpCar = core::CodeToTipoCarroceria(own.Text("tpCar"));
    // With a vehicle that has no UF but whose prop says SP, a search of the whole group could
    // return SP. Own looks among the vehicle's children, finds no UF and does not take the
    // owner's.
    vehicle.UF = own.Text("UF");
    ReadGroup(xml, "prop", vehicle.prop, ReadOwner);
}

// RNTRC is a tag both of this group and of each vehicle's owner, hence Own for the carrier's
// fields.
void ReadRodo(const XmlGroup& xml, Trodo& rodo) {
    const Own own(xml);
    rodo.RNTRC = own.Text("RNTRC");
    rodo.CIOT = own.Text("CIOT");
    rodo.codAgPorto = own.Text("codAgPorto");
    // The traction vehicle is accepted under either of two tags. veicTracao is preferred, and
    // veicPrincipal is sought only when the first is absent. With neither, rodo.veicTracao keeps
    // its values.
    XmlGroup traction = xml.Find("veicTracao");
    if (!traction)
        traction = xml.Find("veicPrincipal");
    if (traction) {
        ReadVehicle(traction, rodo.veicTracao);
        rodo.veicTracao.tpRod = core::CodeToTipoRodado(Own(traction).Text("tpRod"));
        ReadEach(traction, "condutor", rodo.veicTracao.condutor, [](const XmlGroup& driver, auto& item) {
            item.xNome = driver.ReadText("xNome");
            item.CPF = driver.ReadText("CPF");
        });
    }
    // The instance is spelled out because the bare name of a function template stands for no
    // single function that could be passed as a callable.
    ReadEach(xml, "veicReboque", rodo.veicReboque, ReadVehicle<TveicReboqueCollectionItem>);
    ReadGroup(xml, "valePed", rodo.valePed, [](const XmlGroup& vouchers, TvalePed& valePed) {
        ReadEach(vouchers, "disp", valePed.disp, [](const XmlGroup& voucher, auto& item) {
            item.CNPJForn = voucher.ReadText("CNPJForn");
            item.CNPJPg = voucher.ReadText("CNPJPg");
            item.nCompra = voucher.ReadText("nCompra");
        });
    });
}

void ReadAereo(const XmlGroup& xml, Taereo& aereo) {
    aereo.nac = xml.ReadText("nac");
    aereo.matr = xml.ReadText("matr");
    aereo.nVoo = xml.ReadText("nVoo");
    aereo.cAerEmb = xml.ReadText("cAerEmb");
    aereo.cAerDes = xml.ReadText("cAerDes");
    aereo.dVoo = xml.ReadDate("dVoo");
}

void ReadAquav(const XmlGroup& xml, Taquav& aquav) {
    aquav.CNPJAgeNav = xml.ReadText("CNPJAgeNav");
    aquav.tpEmb = xml.ReadText("tpEmb");
    aquav.cEmbar = xml.ReadText("cEmbar");
    aquav.xEmbar = xml.ReadText("xEmbar");
    // The tag is nViag although the member is called nViagem.
    aquav.nViagem = xml.ReadText("nViag");
    aquav.cPrtEmb = xml.ReadText("cPrtEmb");
    aquav.cPrtDest = xml.ReadText("cPrtDest");
    ReadEach(xml, "infTermCarreg", aquav.infTermCarreg, [](const XmlGroup& terminal, auto& item) {
        item.cTermCarreg = terminal.ReadText("cTermCarreg");
        item.xTermCarreg = terminal.ReadText("xTermCarreg");
    });
    ReadEach(xml, "infTermDescarreg", aquav.infTermDescarreg, [](const XmlGroup& terminal, auto& item) {
        item.cTermDescarreg = terminal.ReadText("cTermDescarreg");
        item.xTermDescarreg = terminal.ReadText("xTermDescarreg");
    });
    ReadEach(xml, "infEmbComb", aquav.infEmbComb,
             [](const XmlGroup& vessel, auto& item) { item.cEmbComb = vessel.ReadText("cEmbComb"); });
    ReadEach(xml, "infUnidCargaVazia", aquav.infUnidCargaVazia, [](const XmlGroup& unit, auto& item) {
        item.idUnidCargaVazia = unit.ReadText("idUnidCargaVazia");
        item.tpUnidCargaVazia = core::CodeToUnidCarga(unit.ReadText("tpUnidCargaVazia"));
    });
}

// The model has no separate object for the train: the fields of trem go into ferrov itself, which
// is why ferrov is passed on as the target. The wagons are siblings of trem, not its children, so
// they are read from the outer group.
void ReadFerrov(const XmlGroup& xml, Tferrov& ferrov) {
    ReadGroup(xml, "trem", ferrov, [](const XmlGroup& train, Tferrov& into) {
        into.xPref = train.ReadText("xPref");
        into.dhTrem = train.ReadDateTime("dhTrem");
        into.xOri = train.ReadText("xOri");
        into.xDest = train.ReadText("xDest");
        into.qVag = train.ReadInteger("qVag");
    });
    ReadEach(xml, "vag", ferrov.vag, [](const XmlGroup& wagon, auto& item) {
        item.serie = wagon.ReadText("serie");
        item.nVag = wagon.ReadInteger("nVag");
        item.nSeq = wagon.ReadInteger("nSeq");
        item.TU = wagon.ReadFloat("TU");
    });
}

// Called for all five kinds of document in ReadTown, with the document's own group. It descends
// two levels, from transport units to the cargo units inside them, and each level has its own list
// of seals. Both levels have a qtdRat, so both read it through Own.
void ReadTransportUnits(const XmlGroup& document, TinfUnidTranspCollection& units) {
    ReadEach(document, "infUnidTransp", units, [](const XmlGroup& xml, TinfUnidTranspCollectionItem& unit) {
        const Own own(xml);
        unit.tpUnidTransp = core::CodeToUnidTransp(own.Text("tpUnidTransp"));
        unit.idUnidTransp = own.Text("idUnidTransp");
        unit.qtdRat = own.Float("qtdRat");
        ReadEach(xml, "lacUnidTransp", unit.lacUnidTransp,
                 [](const XmlGroup& seal, auto& item) { item.nLacre = seal.ReadText("nLacre"); });
        ReadEach(xml, "infUnidCarga", unit.infUnidCarga, [](const XmlGroup& cargo, auto& item) {
            const Own fields(cargo);
            item.tpUnidCarga = core::CodeToUnidCarga(fields.Text("tpUnidCarga"));
            item.idUnidCarga = fields.Text("idUnidCarga");
            item.qtdRat = fields.Float("qtdRat");
            ReadEach(cargo, "lacUnidCarga", item.lacUnidCarga,
                     [](const XmlGroup& seal, auto& lacre) { lacre.nLacre = seal.ReadText("nLacre"); });
        });
    });
}

// Handles one discharge town and the documents unloaded there. Each document kind has its own
// list, and every one ends with ReadTransportUnits on the document's group, not on the town's, so
// that units stay with the document that carries them.
void ReadTown(const XmlGroup& xml, TinfMunDescargaCollectionItem& town) {
    const Own own(xml);
    town.cMunDescarga = own.Integer("cMunDescarga");
    town.xMunDescarga = own.Text("xMunDescarga");
    ReadEach(xml, "infCTe", town.infCTe, [](const XmlGroup& document, auto& item) {
        item.chCTe = document.ReadText("chCTe");
        item.SegCodBarra = document.ReadText("SegCodBarra");
        ReadTransportUnits(document, item.infUnidTransp);
    });
    ReadEach(xml, "infCT", town.infCT, [](const XmlGroup& document, auto& item) {
        const Own fields(document);
        item.nCT = fields.Text("nCT");
        item.serie = fields.Integer("serie");
        item.subser = fields.Integer("subser");
        // Own has no reader for dates, so this goes to the group itself. That works because no
        // dEmi is read from the transport units nested in the document; dEmi of infNF relies on
        // the same.
        item.dEmi = document.ReadDate("dEmi");
        item.vCarga = fields.Float("vCarga");
        ReadTransportUnits(document, item.infUnidTransp);
    });
    ReadEach(xml, "infNFe", town.infNFe, [](const XmlGroup& document, auto& item) {
        item.chNFe = document.ReadText("chNFe");
        item.SegCodBarra = document.ReadText("SegCodBarra");
        ReadTransportUnits(document, item.infUnidTransp);
    });
    ReadEach(xml, "infNF", town.infNF, [](const XmlGroup& document, auto& item) {
        const Own fields(document);
        item.CNPJ = fields.Text("CNPJ");
        item.UF = fields.Text("UF");
        // A note number that is no integer raises core::EConvertError and ends the whole parse.
        // The nCT above is kept as text and needs no conversion.
        item.nNF = core::reading::ToInteger("nNF", fields.Text("nNF"));
        item.serie = fields.Integer("serie");
        item.dEmi = document.ReadDate("dEmi");
        item.vNF = fields.Float("vNF");
        item.PIN = fields.Integer("PIN");
        ReadTransportUnits(document, item.infUnidTransp);
    });
    ReadEach(xml, "infMDFeTransp", town.infMDFeTransp, [](const XmlGroup& document, auto& item) {
        item.chMDFe = document.ReadText("chMDFe");
        ReadTransportUnits(document, item.infUnidTransp);
    });
}

void ReadTot(const XmlGroup& xml, Ttot& tot) {
    tot.qCTe = xml.ReadInteger("qCTe");
    tot.qCT = xml.ReadInteger("qCT");
    tot.qNFe = xml.ReadInteger("qNFe");
    tot.qNF = xml.ReadInteger("qNF");
    tot.qMDFe = xml.ReadInteger("qMDFe");
    tot.vCarga = xml.ReadFloat("vCarga");
    tot.cUnid = core::CodeToUnidMed(xml.ReadText("cUnid"));
    tot.qCarga = xml.ReadFloat("qCarga");
}

// Serves only texts that are not plain, where the signature is searched for in the whole text.
// ParseXml sends plain ones to core::ReadPlainSignature.
void ReadSignature(const XmlGroup& document, core::TSignature& signature) {
    signature.URI = document.ReadAttribute("Reference URI=");
    signature.DigestValue = document.ReadText("DigestValue");
    signature.SignatureValue = document.ReadText("SignatureValue");
    signature.X509Certificate = document.ReadText("X509Certificate");
}

} // namespace

// Never returns false: it either reaches the end or lets an exception out, and in that case
// whatever was read before stays in the model.
bool TMDFeR::ParseXml() {
    const XmlGroup& whole = Leitor.Document();
    // In a plain text the manifest and its protocol stand where the layout puts them: the root, or inside mdfeProc.
    const bool plain = whole.IsPlain();
    const bool wrapped = plain && whole.Name() == "mdfeProc";
    // Chooses the MDFe group. A plain text with root mdfeProc gives its MDFe child, and one with
    // root MDFe gives the root. Any other root, even infMDFe itself, gives an empty group and so
    // ends in the exception for a missing Id. The names are compared with their case. A text that
    // is not plain is used whole, both here and as the document below.
    const XmlGroup manifest = !plain                   ? whole
                              : wrapped                ? whole.Find("MDFe")
                              : whole.Name() == "MDFe" ? whole
                                                       : XmlGroup();
    const XmlGroup document = plain ? manifest.Find("infMDFe") : whole;
    MDFe.infMDFe.Id = document.ReadAttribute("Id=");
    // Only the presence of digits is tested, not their number or check digit: an Id of just the
    // letters MDFe counts as missing. The model's Id has already been overwritten when this
    // raises.
    if (core::KeepDigits(MDFe.infMDFe.Id).empty())
        throw std::runtime_error("Não encontrei o atributo: Id");

    ReadGroup(document, "ide", MDFe.Ide, ReadIde);
    ReadGroup(document, "emit", MDFe.emit, ReadEmit);
    // The groups present in the text decide which modal parts are filled; ide.modal is not
    // consulted, so the two can disagree after reading.
    if (const XmlGroup modal = document.Find("infModal")) {
        ReadGroup(modal, "rodo", MDFe.rodo, ReadRodo);
        ReadGroup(modal, "aereo", MDFe.aereo, ReadAereo);
        ReadGroup(modal, "aquav", MDFe.aquav, ReadAquav);
        ReadGroup(modal, "ferrov", MDFe.ferrov, ReadFerrov);
    }
    ReadGroup(document, "infDoc", MDFe.infDoc, [](const XmlGroup& xml, TinfDoc& infDoc) {
        ReadEach(xml, "infMunDescarga", infDoc.infMunDescarga, ReadTown);
    });
    ReadGroup(document, "tot", MDFe.tot, ReadTot);
    ReadEach(document, "lacres", MDFe.lacres,
             [](const XmlGroup& seal, auto& item) { item.nLacre = seal.ReadText("nLacre"); });
    ReadEach(document, "autXML", MDFe.autXML,
             [](const XmlGroup& party, auto& item) { item.CNPJCPF = party.ReadCNPJCPF(); });
    ReadGroup(document, "infAdic", MDFe.infAdic, [](const XmlGroup& xml, TinfAdic& notes) {
        notes.infAdFisco = xml.ReadText("infAdFisco");
        notes.infCpl = xml.ReadText("infCpl");
    });
    // In the plain structure the signature is a sibling of infMDFe, so it is read from the MDFe
    // group and not from document.
    if (plain)
        core::ReadPlainSignature(manifest, MDFe.signature);
    else
        ReadSignature(document, MDFe.signature);
    // The protocol sits at a different place in each case. A wrapped text has it outside MDFe, and
    // infProt is passed on. A bare plain manifest has none, so procMDFe is left alone. Otherwise
    // the protMDFe found by search is passed.
    if (const XmlGroup protocol = wrapped ? whole.Find("protMDFe").Find("infProt")
                                  : plain ? XmlGroup()
                                          : document.Find("protMDFe"))
        MDFe.procMDFe.ReadProtocol(protocol);
    return true;
}

} // namespace emissor::mdfe
