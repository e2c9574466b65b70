// What a French reader finds: questions as readers in Quebec and French
// Ontario type them, with and without accents, on the French title, each
// with the storyboards that answer it. The answers name the screen of a
// module that treats the subject as well as the glossary entry: the entry
// answers while the module's screens are in English, the screen once they
// are in French.
#include "guide.h"
#include "reader_questions.h"
#include "hypertext/search_language.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

using guide::Question;

const Question kQuestions[] = {
    // Whole questions: their little words (c'est, quoi, un, mon) do not count.
    {"c'est quoi un CELI", {"m8_sb960", "m5_sb60", "m5_sb465"}},
    {"qu'est-ce qu'un REER", {"m8_sb910", "m8_sb950", "m5_sb465"}},
    {"qu'est-ce que le RRQ", {"m8_sb850", "m6_sb30a"}},
    {"comment calculer ma valeur nette", {"m1_sb110", "m8_sb710"}},
    {"combien mettre dans mon fonds d'urgence", {"m8_sb440", "m2_sb50"}},
    {"mes objectifs financiers", {"m1_sb130", "m1_sb135"}},
    {"se fixer des objectifs", {"m1_sb130", "m1_sb135"}},
    {"mourir sans testament", {"m8_sb600", "m7_sb50"}},
    // Without accents, as typed on a keyboard set for English.
    {"ou va mon argent", {"m1_sb120"}},
    {"pointage de credit", {"m8_sb290", "m2_sb70", "m2_sb360"}},
    {"assurance invalidite", {"m8_sb370", "m3_sb65"}},
    {"marge de credit hypothecaire", {"m8_sb560"}},
    {"prestation apres retraite", {"m8_sb785", "m6_sb105"}},
    {"interets composes", {"m8_sb270"}},
    {"periode d'amortissement", {"m8_sb120"}},
    {"taux d'interet criminel", {"m8_sb295", "m2_sb206"}},
    {"assurance pret hypothecaire", {"m8_sb680"}},
    {"ecart de taux penalite hypotheque", {"m8_sb595", "m2_sb370", "m2_sb220"}},
    {"depot garanti banque faillite", {"m8_sb360", "m4_sb190", "m2_sb60"}},
    // Terms as the federal and Quebec bodies name them.
    {"prêt sur salaire", {"m8_sb755", "m2_sb206"}},
    {"testament olographe", {"m8_sb550"}},
    {"liquidateur succession", {"m8_sb490", "m7_sb60"}},
    {"pension de vieillesse", {"m8_sb740", "m6_sb40"}},
    {"REEE subvention", {"m8_sb890", "m8_sb220", "m5_sb480"}},
    {"taux marginal", {"m8_sb660"}},
    {"FERR retrait minimum", {"m8_sb900", "m6_sb110"}},
    {"perte apparente", {"m8_sb958"}},
    {"acomptes provisionnels", {"m8_sb590"}},
    {"fractionnement du revenu de pension", {"m8_sb770", "m6_sb540", "m5_sb460"}},
    {"patrimoine familial", {"m8_sb495"}},
    {"assurance vie temporaire", {"m8_sb970", "m3_sb55"}},
    {"allocation pour enfants", {"m8_sb210"}},
    {"avis de cotisation", {"m8_sb730", "m5_sb500"}},
    {"procuration", {"m8_sb800", "m8_sb790", "m7_sb70"}},
    {"syndic faillite", {"m8_sb625", "m2_sb339"}},
    {"PBR prix de base", {"m8_sb110"}},
    {"franchise", {"m8_sb310"}},
    // The modules' own screens, now in French.
    {"c'est quoi une franchise en assurance", {"m3_sb455", "m8_sb310"}},
    {"taux fixe ou variable", {"m2_sb220"}},
    {"hypotheque taux fixe ou variable", {"m2_sb220"}},
    {"renouvellement hypothecaire", {"m2_sb370"}},
    {"CELIAPP premiere maison", {"m2_sb246"}},
    {"RAP retrait REER maison", {"m2_sb248"}},
    {"epargner pour une mise de fonds", {"m2_sb242", "m2_sb246"}},
    {"fonds d'urgence combien de mois", {"m2_sb50"}},
    {"comment faire un budget", {"m2_sb30"}},
    {"versement minimum carte de credit", {"m2_sb190"}},
    {"consolidation de dettes", {"m2_sb336"}},
    {"louer ou acheter", {"m2_sb344"}},
    {"vol d'identite", {"m2_sb380"}},
    {"combien d'assurance vie ai-je besoin", {"m3_sb50", "m3_sb45"}},
    {"assurance habitation", {"m3_sb80"}},
    {"assurance auto", {"m3_sb85"}},
    {"conge parental au Quebec", {"m3_sb32"}},
    {"RQAP", {"m3_sb32"}},
    {"soins dentaires", {"m3_sb77", "m3_sb75"}},
    {"fonds commun de placement frais", {"m4_sb160"}},
    {"rendement reel inflation", {"m4_sb60"}},
    {"repartition de l'actif", {"m4_sb480"}},
    {"prix des obligations taux", {"m4_sb140"}},
    {"fraude placement", {"m4_sb530"}},
    {"impot sur le gain en capital", {"m5_sb70"}},
    {"REER ou CELI", {"m5_sb465"}},
    {"dividendes imposition", {"m5_sb30a"}},
    {"quand produire ma declaration de revenus", {"m5_sb40", "m5_sb515"}},
    {"combien faut-il pour la retraite", {"m6_sb20", "m6_sb70", "m6_sb90"}},
    {"quand commencer ma rente du RRQ", {"m6_sb30a", "m6_sb100"}},
    {"pension de la securite de la vieillesse a 65 ans", {"m6_sb40"}},
    {"est-ce que j'ai besoin d'un testament", {"m7_sb40"}},
    {"qui s'occupe de mes enfants si je meurs", {"m7_sb170", "m7_sb50"}},
    {"si je meurs qui herite", {"m7_sb50"}},
    {"mandat de protection inaptitude", {"m7_sb70", "m7_sb70a"}},
    {"homologation du testament", {"m7_sb140", "m8_sb840"}},
};

} // namespace

TEST(FrenchSearch, ReadersQuestionsFindAnAnswerAmongTheFirstThree)
{
    const guide::Guide& g = guide::Guide::get();
    ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString();
    QString why;
    const auto french =
        hypertext::TitleFile::open(g.home + QStringLiteral("/Content/fr/varnelle.m14"), &why);
    ASSERT_TRUE(french) << why.toStdString();
    ASSERT_EQ(french->language().code(), QStringLiteral("fr"));
    EXPECT_GE(std::size(kQuestions), 20u);
    guide::expectAnswersInFirstThree(*french, kQuestions, "French questions");
}

TEST(FrenchSearch, AGlossaryLineSaysSoInFrench)
{
    const guide::Guide& g = guide::Guide::get();
    ASSERT_TRUE(g.error.isEmpty()) << g.error.toStdString();
    QString why;
    const auto french =
        hypertext::TitleFile::open(g.home + QStringLiteral("/Content/fr/varnelle.m14"), &why);
    ASSERT_TRUE(french) << why.toStdString();
    const auto hits = french->search(QStringLiteral("testament olographe"), false);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(french->resultLine(hits.front()), QStringLiteral("Testament olographe — glossaire"));
}
