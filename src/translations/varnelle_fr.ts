<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CA" sourcelanguage="en">
<context>
    <name>CTabStrip</name>
    <message>
        <source>Go to the basics of this module</source>
        <translation>Aller à l&apos;essentiel de ce module</translation>
    </message>
    <message>
        <source>Go to the details of this module</source>
        <translation>Aller aux détails de ce module</translation>
    </message>
    <message>
        <source>Go to the strategies of this module</source>
        <translation>Aller aux stratégies de ce module</translation>
    </message>
    <message>
        <source>Go to monitoring your plan in this module</source>
        <translation>Aller au suivi de votre plan dans ce module</translation>
    </message>
    <message>
        <source>Basics</source>
        <translation>L&apos;essentiel</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>Strategies</source>
        <translation>Stratégies</translation>
    </message>
    <message>
        <source>Monitoring</source>
        <translation>Suivi</translation>
    </message>
</context>
<context>
    <name>ElementLayout</name>
    <message>
        <source>Varnelle: Table of Contents</source>
        <translation>Varnelle&#xa0;: Table des matières</translation>
    </message>
    <message>
        <source>Varnelle: Goal Setting</source>
        <translation>Varnelle&#xa0;: Fixer ses objectifs</translation>
    </message>
    <message>
        <source>Varnelle: Cash Management</source>
        <translation>Varnelle&#xa0;: Gestion de l&apos;argent</translation>
    </message>
    <message>
        <source>Varnelle: Insurance Planning</source>
        <translation>Varnelle&#xa0;: Planification des assurances</translation>
    </message>
    <message>
        <source>Varnelle: Investments</source>
        <translation>Varnelle&#xa0;: Placements</translation>
    </message>
    <message>
        <source>Varnelle: Income Tax</source>
        <translation>Varnelle&#xa0;: Impôt sur le revenu</translation>
    </message>
    <message>
        <source>Varnelle: Retirement Planning</source>
        <translation>Varnelle&#xa0;: Planification de la retraite</translation>
    </message>
    <message>
        <source>Varnelle: Estate Planning</source>
        <translation>Varnelle&#xa0;: Planification successorale</translation>
    </message>
    <message>
        <source>Varnelle: Glossary</source>
        <translation>Varnelle&#xa0;: Glossaire</translation>
    </message>
</context>
<context>
    <name>GScrollBar</name>
    <message>
        <source>Scroll up</source>
        <translation>Défiler vers le haut</translation>
    </message>
    <message>
        <source>Scroll left</source>
        <translation>Défiler vers la gauche</translation>
    </message>
    <message>
        <source>Scrolls up one line</source>
        <translation>Remonte d&apos;une ligne</translation>
    </message>
    <message>
        <source>Scrolls left one column</source>
        <translation>Recule d&apos;une colonne</translation>
    </message>
    <message>
        <source>Scroll down</source>
        <translation>Défiler vers le bas</translation>
    </message>
    <message>
        <source>Scroll right</source>
        <translation>Défiler vers la droite</translation>
    </message>
    <message>
        <source>Scrolls down one line</source>
        <translation>Descend d&apos;une ligne</translation>
    </message>
    <message>
        <source>Scrolls right one column</source>
        <translation>Avance d&apos;une colonne</translation>
    </message>
    <message>
        <source>Vertical scroll bar</source>
        <translation>Barre de défilement verticale</translation>
    </message>
    <message>
        <source>Horizontal scroll bar</source>
        <translation>Barre de défilement horizontale</translation>
    </message>
    <message>
        <source>Drag the knob, or click the track to move a page</source>
        <translation>Faites glisser le curseur, ou cliquez sur la glissière pour avancer d&apos;une page</translation>
    </message>
</context>
<context>
    <name>art</name>
    <message>
        <source>A guide to personal financial planning</source>
        <translation>Un guide de planification financière personnelle</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement…</translation>
    </message>
</context>
<context>
    <name>calculator</name>
    <message>
        <source>Remember to keep your goals as focused as possible. While all of these items are important, please choose only the ten most critical to you today.</source>
        <translation>N&apos;oubliez pas de garder des objectifs aussi précis que possible. Même si tous ces éléments sont importants, choisissez seulement les dix qui comptent le plus pour vous aujourd&apos;hui.</translation>
    </message>
    <message>
        <source>The payment entered will not cover the interest on the mortgage.
Therefore it was changed to the minimum amount required.</source>
        <translation>Le versement inscrit ne couvre pas les intérêts du prêt hypothécaire.
Il a donc été porté au montant minimal requis.</translation>
    </message>
    <message>
        <source>Cash</source>
        <translation>Liquidités</translation>
    </message>
    <message>
        <source>Equities</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>Your</source>
        <translation>Votre répartition</translation>
    </message>
    <message>
        <source>Ideal</source>
        <translation>Idéale</translation>
    </message>
    <message>
        <source>Asset mix chart</source>
        <translation>Graphique de la répartition de l&apos;actif</translation>
    </message>
    <message>
        <source>Fixed Income</source>
        <translation>Revenu fixe</translation>
    </message>
    <message>
        <source>%1 year(s) %2 month(s)</source>
        <translation>%1 an(s) %2 mois</translation>
    </message>
</context>
<context>
    <name>colStbd</name>
    <message>
        <source>This completes Estate Planning, which is the final section in Varnelle.</source>
        <translation>Ceci termine la planification successorale, la dernière section de Varnelle.</translation>
    </message>
</context>
<context>
    <name>common</name>
    <message>
        <source>A serious error has occured. Varnelle will terminate.</source>
        <translation>Une erreur grave s&apos;est produite. Varnelle va se fermer.</translation>
    </message>
</context>
<context>
    <name>first_start</name>
    <message>
        <source>The install command is missing: %1</source>
        <translation>La commande d&apos;installation est introuvable&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1 did not finish: %2</source>
        <translation>%1 ne s&apos;est pas terminé&#xa0;: %2</translation>
    </message>
</context>
<context>
    <name>frmCredits</name>
    <message>
        <source>Varnelle Credits</source>
        <translation>Varnelle – Générique</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Back to the quick start</source>
        <translation>Retour au démarrage rapide</translation>
    </message>
</context>
<context>
    <name>frmDisclaimer</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close the disclaimer and end the program</source>
        <translation>Fermer l&apos;avis de non-responsabilité et quitter le programme</translation>
    </message>
</context>
<context>
    <name>frmExample</name>
    <message>
        <source>Example</source>
        <translation>Exemple</translation>
    </message>
    <message>
        <source>A worked example; press it to close it</source>
        <translation>Un exemple détaillé; appuyez dessus pour le fermer</translation>
    </message>
    <message>
        <source>Example: %1</source>
        <translation>Exemple&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>frmFirstSave</name>
    <message>
        <source>Varnelle saves the information that you enter for use in later sessions. To keep this information confidential, you can choose to keep it on a floppy disk, or not to save it at all.</source>
        <translation>Varnelle enregistre les renseignements que vous entrez pour vos prochaines séances. Pour qu&apos;ils restent confidentiels, vous pouvez les conserver sur une disquette, ou ne pas les enregistrer du tout.</translation>
    </message>
    <message>
        <source>File Save Options</source>
        <translation>Options d&apos;enregistrement</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Keep the figures as chosen</source>
        <translation>Conserver les données à l&apos;endroit choisi</translation>
    </message>
    <message>
        <source>Leave Varnelle</source>
        <translation>Quitter Varnelle</translation>
    </message>
</context>
<context>
    <name>frmGrMsgBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Your message here....</source>
        <translation>Votre message ici…</translation>
    </message>
    <message>
        <source>Answer %1</source>
        <translation>Répondre «&#xa0;%1&#xa0;»</translation>
    </message>
</context>
<context>
    <name>frmIntroduction</name>
    <message>
        <source>Varnelle Introduction</source>
        <translation>Varnelle – Introduction</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Back to the quick start</source>
        <translation>Retour au démarrage rapide</translation>
    </message>
</context>
<context>
    <name>frmLicense</name>
    <message>
        <source>Varnelle License Agreement</source>
        <translation>Varnelle – Contrat de licence</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>I Agree.</source>
        <translation>J&apos;accepte.</translation>
    </message>
    <message>
        <source>I Don&apos;t Agree.</source>
        <translation>Je refuse.</translation>
    </message>
    <message>
        <source>Confirm the choice above</source>
        <translation>Confirmer le choix ci-dessus</translation>
    </message>
    <message>
        <source>The terms of use could not be read from %1.

Please ask the person who installed Varnelle to check the installation before you agree to use it.</source>
        <translation>Les conditions d&apos;utilisation n&apos;ont pas pu être lues dans %1.

Demandez à la personne qui a installé Varnelle de vérifier l&apos;installation avant d&apos;accepter de l&apos;utiliser.</translation>
    </message>
</context>
<context>
    <name>frmLogin</name>
    <message>
        <source>Welcome to Varnelle</source>
        <translation>Bienvenue dans Varnelle</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>I have used Varnelle before:</source>
        <translation>J&apos;ai déjà utilisé Varnelle&#xa0;:</translation>
    </message>
    <message>
        <source>I&apos;m a new user:</source>
        <translation>Je suis un nouvel utilisateur&#xa0;:</translation>
    </message>
    <message>
        <source>Please select your name:</source>
        <translation>Choisissez votre nom&#xa0;:</translation>
    </message>
    <message>
        <source>Please enter your first name:</source>
        <translation>Entrez votre prénom&#xa0;:</translation>
    </message>
    <message>
        <source>Sign in with this name</source>
        <translation>Ouvrir une session sous ce nom</translation>
    </message>
    <message>
        <source>Leave Varnelle</source>
        <translation>Quitter Varnelle</translation>
    </message>
    <message>
        <source>The name %1 is already in use.</source>
        <translation>Le nom %1 est déjà utilisé.</translation>
    </message>
    <message>
        <source>If you have already used Varnelle, please select your name from the list box above. If you are a new user, please use another name.</source>
        <translation>Si vous avez déjà utilisé Varnelle, choisissez votre nom dans la liste ci-dessus. Si vous êtes un nouvel utilisateur, utilisez un autre nom.</translation>
    </message>
    <message>
        <source>Name Already Used</source>
        <translation>Nom déjà utilisé</translation>
    </message>
    <message>
        <source>Name Not Accepted</source>
        <translation>Nom refusé</translation>
    </message>
</context>
<context>
    <name>frmMVSearch</name>
    <message>
        <source>Search</source>
        <translation>Rechercher</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Go To</source>
        <translation>Aller à</translation>
    </message>
    <message>
        <source>Search the guide for the words typed</source>
        <translation>Chercher dans le guide les mots tapés</translation>
    </message>
    <message>
        <source>Close the search and stay where you are</source>
        <translation>Fermer la recherche et rester où vous êtes</translation>
    </message>
    <message>
        <source>Go to the topic chosen in the list</source>
        <translation>Aller au sujet choisi dans la liste</translation>
    </message>
    <message>
        <source>Search Varnelle</source>
        <translation>Rechercher dans Varnelle</translation>
    </message>
    <message>
        <source>Enter the word or words you wish to search for:</source>
        <translation>Entrez le ou les mots à rechercher&#xa0;:</translation>
    </message>
    <message>
        <source>Look for any of the above words.</source>
        <translation>Chercher l&apos;un ou l&apos;autre de ces mots.</translation>
    </message>
    <message>
        <source>Look for all of the above words.</source>
        <translation>Chercher tous ces mots.</translation>
    </message>
    <message>
        <source>Search Results:</source>
        <translation>Résultats de la recherche&#xa0;:</translation>
    </message>
    <message>
        <source>This search is %1 characters long; a search can be at most %2 characters. Shorten it and search again.</source>
        <translation>Cette recherche compte %1 caractères; une recherche peut en compter au plus %2. Raccourcissez-la et recommencez.</translation>
    </message>
    <message>
        <source>Search Too Long</source>
        <translation>Recherche trop longue</translation>
    </message>
    <message>
        <source>Search Results [No topics found]:</source>
        <translation>Résultats de la recherche [aucun sujet trouvé]&#xa0;:</translation>
    </message>
    <message>
        <source>Search Results [1 topic found]:</source>
        <translation>Résultats de la recherche [1 sujet trouvé]&#xa0;:</translation>
    </message>
    <message>
        <source>Search Results [%1 topics found]:</source>
        <translation>Résultats de la recherche [%1 sujets trouvés]&#xa0;:</translation>
    </message>
    <message>
        <source>Showing results for %1</source>
        <translation>Résultats pour&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>Topic</source>
        <translation>Sujet</translation>
    </message>
    <message>
        <source>The text of this screen; its links can be followed</source>
        <translation>Le texte de cet écran; on peut en suivre les liens</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>More about a point of this screen</source>
        <translation>Plus de détails sur un point de cet écran</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Go back to the previous screen</source>
        <translation>Revenir à l&apos;écran précédent</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Go on to the next screen</source>
        <translation>Passer à l&apos;écran suivant</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Signet</translation>
    </message>
    <message>
        <source>Return to the screen you left for the contents or the glossary</source>
        <translation>Revenir à l&apos;écran quitté pour le sommaire ou le glossaire</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommaire</translation>
    </message>
    <message>
        <source>Show the table of contents</source>
        <translation>Afficher la table des matières</translation>
    </message>
    <message>
        <source>Glossary</source>
        <translation>Glossaire</translation>
    </message>
    <message>
        <source>Show the glossary of financial terms</source>
        <translation>Afficher le glossaire des termes financiers</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Choose how your figures are saved and whether tips and sounds play</source>
        <translation>Choisir où vos données sont enregistrées et si les conseils s&apos;affichent et les sons jouent</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Recherche</translation>
    </message>
    <message>
        <source>Search the guide for words you type</source>
        <translation>Chercher dans le guide les mots que vous tapez</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Imprimer</translation>
    </message>
    <message>
        <source>Print the topic or the calculator on the screen</source>
        <translation>Imprimer le sujet ou le calculateur à l&apos;écran</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Leave Varnelle</source>
        <translation>Quitter Varnelle</translation>
    </message>
    <message>
        <source>The master content file couldn&apos;t be opened. The application cannot run without this file and will now end.</source>
        <translation>Le fichier de contenu principal n&apos;a pas pu être ouvert. Le programme ne peut pas fonctionner sans ce fichier et va maintenant se fermer.</translation>
    </message>
    <message>
        <source>The element layout table %1 couldn&apos;t be read (error %2).</source>
        <translation>La table de disposition des éléments %1 n&apos;a pas pu être lue (erreur %2).</translation>
    </message>
    <message>
        <source>There is no storyboard %1 to show.</source>
        <translation>Il n&apos;y a pas d&apos;écran %1 à afficher.</translation>
    </message>
    <message>
        <source>Calculator</source>
        <translation>Calculateur</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Pause or play the video of this screen</source>
        <translation>Mettre en pause ou lire la vidéo de cet écran</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Lien</translation>
    </message>
    <message>
        <source>Tip: %1</source>
        <translation>Conseil&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>frmPresentation</name>
    <message>
        <source>Varnelle Demonstrator</source>
        <translation>Varnelle – Démonstration</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Reprendre</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Begin the demonstration again</source>
        <translation>Recommencer la démonstration</translation>
    </message>
    <message>
        <source>End the demonstration</source>
        <translation>Terminer la démonstration</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>The segment before</source>
        <translation>Le segment précédent</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>The next segment</source>
        <translation>Le segment suivant</translation>
    </message>
    <message>
        <source>Guide</source>
        <translation>Guide</translation>
    </message>
    <message>
        <source>Leave the demonstration and begin your own plan</source>
        <translation>Quitter la démonstration et commencer votre propre plan</translation>
    </message>
</context>
<context>
    <name>frmPrintMsg</name>
    <message>
        <source>Varnelle is printing, please wait...</source>
        <translation>Varnelle imprime, veuillez patienter…</translation>
    </message>
</context>
<context>
    <name>frmQuickStart</name>
    <message>
        <source>Varnelle Quick Start</source>
        <translation>Varnelle – Démarrage rapide</translation>
    </message>
    <message>
        <source>Introduction</source>
        <translation>Introduction</translation>
    </message>
    <message>
        <source>Credits</source>
        <translation>Générique</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Enter the guide</source>
        <translation>Entrer dans le guide</translation>
    </message>
    <message>
        <source>Watch the presenters introduce the guide</source>
        <translation>Voir les animateurs présenter le guide</translation>
    </message>
    <message>
        <source>Who made the guide</source>
        <translation>Qui a fait le guide</translation>
    </message>
    <message>
        <source>Leave Varnelle</source>
        <translation>Quitter Varnelle</translation>
    </message>
    <message>
        <source>Varnelle QuickStart</source>
        <translation>Varnelle – Démarrage rapide</translation>
    </message>
    <message>
        <source>Would you like to start from where you last left off in Varnelle?</source>
        <translation>Voulez-vous reprendre Varnelle là où vous l&apos;avez laissé la dernière fois?</translation>
    </message>
</context>
<context>
    <name>frmSaveOpt</name>
    <message>
        <source>Varnelle Options</source>
        <translation>Varnelle – Options</translation>
    </message>
    <message>
        <source>Saving Information:</source>
        <translation>Enregistrement des renseignements&#xa0;:</translation>
    </message>
    <message>
        <source>Save Now</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Keep the figures where chosen, now</source>
        <translation>Conserver les données à l&apos;endroit choisi, maintenant</translation>
    </message>
    <message>
        <source>Tips:</source>
        <translation>Conseils&#xa0;:</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Video and Music:</source>
        <translation>Vidéo et musique&#xa0;:</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Activer</translation>
    </message>
    <message>
        <source>Don&apos;t Play </source>
        <translation>Désactiver</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Apply the options</source>
        <translation>Appliquer les options</translation>
    </message>
    <message>
        <source>Close without changes</source>
        <translation>Fermer sans rien changer</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Langue&#xa0;:</translation>
    </message>
</context>
<context>
    <name>frmSelectPrinter</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Print on the chosen printer</source>
        <translation>Imprimer sur l&apos;imprimante choisie</translation>
    </message>
    <message>
        <source>Print nothing</source>
        <translation>Ne rien imprimer</translation>
    </message>
    <message>
        <source>Choose Printer</source>
        <translation>Choisir l&apos;imprimante</translation>
    </message>
    <message>
        <source>Print to:</source>
        <translation>Imprimante&#xa0;:</translation>
    </message>
    <message>
        <source>Waiting for the print system...</source>
        <translation>En attente du système d&apos;impression…</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Enregistrer en PDF</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Fichiers PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <comment>the entry of the printer list</comment>
        <translation>Fichier PDF</translation>
    </message>
</context>
<context>
    <name>frmSplash</name>
    <message>
        <source>Varnelle cannot find its settings file:</source>
        <translation>Varnelle ne trouve pas son fichier de paramètres&#xa0;:</translation>
    </message>
    <message>
        <source>Varnelle cannot write its first settings:</source>
        <translation>Varnelle ne peut pas écrire ses premiers paramètres&#xa0;:</translation>
    </message>
    <message>
        <source>&lt;title folder&gt;</source>
        <translation>&lt;dossier du titre&gt;</translation>
    </message>
    <message>
        <source>Create it with the install command, for example:</source>
        <translation>Créez-le avec la commande d&apos;installation, par exemple&#xa0;:</translation>
    </message>
    <message>
        <source>Varnelle requires a video display with AT LEAST 256 colors.&apos;</source>
        <translation>Varnelle exige un affichage vidéo d&apos;AU MOINS 256 couleurs.</translation>
    </message>
    <message>
        <source>Please reset your configuration. Thank You.</source>
        <translation>Veuillez modifier votre configuration. Merci.</translation>
    </message>
    <message>
        <source>Varnelle cannot run when &apos;Large Fonts&apos; are used.</source>
        <translation>Varnelle ne peut pas fonctionner avec les «&#xa0;grandes polices&#xa0;».</translation>
    </message>
    <message>
        <source>Please put the &apos;Varnelle&apos; CD in drive %1</source>
        <translation>Veuillez insérer le CD «&#xa0;Varnelle&#xa0;» dans le lecteur %1</translation>
    </message>
    <message>
        <source>Varnelle was unable to find its home directory on the network. The network may be down, you may not be logged onto the network, or the Varnelle share may not be available.</source>
        <translation>Varnelle n&apos;a pas trouvé son dossier principal sur le réseau. Le réseau est peut-être en panne, vous n&apos;avez peut-être pas ouvert de session sur le réseau, ou le partage Varnelle n&apos;est peut-être pas accessible.</translation>
    </message>
    <message>
        <source>Please contact your system administrator for assistance.</source>
        <translation>Communiquez avec votre administrateur de système pour obtenir de l&apos;aide.</translation>
    </message>
</context>
<context>
    <name>frmTip</name>
    <message>
        <source>Tip</source>
        <translation>Conseil</translation>
    </message>
    <message>
        <source>A tip for this screen; press it to put it away</source>
        <translation>Un conseil pour cet écran; appuyez dessus pour le ranger</translation>
    </message>
</context>
<context>
    <name>print</name>
    <message>
        <source>Please check your printer setup and try again.</source>
        <translation>Vérifiez la configuration de votre imprimante et réessayez.</translation>
    </message>
    <message>
        <source>Printer Error</source>
        <translation>Erreur d&apos;impression</translation>
    </message>
    <message>
        <source>The printer %1 did not take the job: the print system has not answered. Nothing was printed.</source>
        <translation>L&apos;imprimante %1 n&apos;a pas accepté le travail&#xa0;: le système d&apos;impression n&apos;a pas répondu. Rien n&apos;a été imprimé.</translation>
    </message>
    <message>
        <source>The printer %1 did not take the job</source>
        <translation>L&apos;imprimante %1 n&apos;a pas accepté le travail</translation>
    </message>
    <message>
        <source>The printer %1 did not take the job: %2</source>
        <translation>L&apos;imprimante %1 n&apos;a pas accepté le travail&#xa0;: %2</translation>
    </message>
    <message>
        <source>No printers could be found attached to your computer.</source>
        <translation>Aucune imprimante n&apos;a été trouvée sur votre ordinateur.</translation>
    </message>
    <message>
        <source>The file %1 couldn&apos;t be written. Please choose another folder and try again.</source>
        <translation>Le fichier %1 n&apos;a pas pu être écrit. Choisissez un autre dossier et réessayez.</translation>
    </message>
    <message>
        <source>the print system&apos;s lp command could not run</source>
        <translation>la commande lp du système d&apos;impression n&apos;a pas pu s&apos;exécuter</translation>
    </message>
    <message>
        <source>the print system&apos;s lp command is not installed</source>
        <translation>la commande lp du système d&apos;impression n&apos;est pas installée</translation>
    </message>
    <message>
        <source>Varnelle, a guide to personal financial planning: its figures are estimates for learning, not advice. Check your plan with a qualified adviser.</source>
        <translation>Varnelle, un guide de planification financière personnelle&#xa0;: ses chiffres sont des estimations pour apprendre, et non des conseils. Faites vérifier votre plan par un conseiller qualifié.</translation>
    </message>
    <message>
        <source>Varnelle: %1</source>
        <translation>Varnelle&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>users</name>
    <message>
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>Disk not ready</source>
        <translation>Disque non prêt</translation>
    </message>
    <message>
        <source>Path not found</source>
        <translation>Chemin introuvable</translation>
    </message>
    <message>
        <source>Your profile couldn&apos;t be written to the file %1 (%2).</source>
        <translation>Votre profil n&apos;a pas pu être écrit dans le fichier %1 (%2).</translation>
    </message>
    <message>
        <source>The file %1 for your information couldn&apos;t be created (%2).</source>
        <translation>Le fichier %1 destiné à vos renseignements n&apos;a pas pu être créé (%2).</translation>
    </message>
    <message>
        <source>The disk in drive A: already holds the file %1. Varnelle leaves it as it is and keeps your information in it.</source>
        <translation>La disquette du lecteur A: contient déjà le fichier %1. Varnelle le laisse tel quel et y conserve vos renseignements.</translation>
    </message>
    <message>
        <source>The file %1 that contains your data couldn&apos;t be read: %2. Varnelle keeps it as it is.</source>
        <translation>Le fichier %1 qui contient vos données n&apos;a pas pu être lu&#xa0;: %2. Varnelle le conserve tel quel.</translation>
    </message>
    <message>
        <source>Would you like Varnelle to supply you with an empty set of data?</source>
        <translation>Voulez-vous que Varnelle vous fournisse un jeu de données vide?</translation>
    </message>
    <message>
        <source>Would you like to open the copy from your previous save?</source>
        <translation>Voulez-vous ouvrir la copie de votre enregistrement précédent?</translation>
    </message>
    <message>
        <source>Would you like Varnelle to supply you with an empty set of data instead?</source>
        <translation>Voulez-vous plutôt que Varnelle vous fournisse un jeu de données vide?</translation>
    </message>
    <message>
        <source>The required file %1 couldn&apos;t be opened. The application cannot run without this file and will now end.</source>
        <translation>Le fichier requis %1 n&apos;a pas pu être ouvert. Le programme ne peut pas fonctionner sans ce fichier et va maintenant se fermer.</translation>
    </message>
    <message>
        <source>The file %1 couldn&apos;t be opened at the start and is there now. Would you like to save your information in its place? Yes keeps that file as %2; No leaves it and saves yours as %3.</source>
        <translation>Le fichier %1 n&apos;a pas pu être ouvert au démarrage et il est maintenant là. Voulez-vous enregistrer vos renseignements à sa place? Oui conserve ce fichier sous le nom %2; Non le laisse et enregistre les vôtres sous le nom %3.</translation>
    </message>
    <message>
        <source>Your profile couldn&apos;t be updated. Proceed to exit Varnelle?</source>
        <translation>Votre profil n&apos;a pas pu être mis à jour. Quitter Varnelle quand même?</translation>
    </message>
    <message>
        <source>Are you sure you want to exit Varnelle?</source>
        <translation>Voulez-vous vraiment quitter Varnelle?</translation>
    </message>
    <message>
        <source>Varnelle hasn&apos;t added you to its list of users and won&apos;t keep the information you enter. Would you like to use Varnelle without saving it?</source>
        <translation>Varnelle ne vous a pas ajouté à sa liste d&apos;utilisateurs et ne conservera pas les renseignements que vous entrerez. Voulez-vous utiliser Varnelle sans les enregistrer?</translation>
    </message>
    <message>
        <source>An unrecoverable error occurred while retrieving your profile. Varnelle cannot proceeed. Please restart Varnelle and login as a new user. Thank You.</source>
        <translation>Une erreur irrécupérable s&apos;est produite pendant la lecture de votre profil. Varnelle ne peut pas continuer. Redémarrez Varnelle et ouvrez une session comme nouvel utilisateur. Merci.</translation>
    </message>
    <message>
        <source>The folder %1 for your information couldn&apos;t be created.</source>
        <translation>Le dossier %1 destiné à vos renseignements n&apos;a pas pu être créé.</translation>
    </message>
    <message>
        <source>Your name holds a character that Varnelle cannot keep. Please type it again.</source>
        <translation>Votre nom contient un caractère que Varnelle ne peut pas conserver. Tapez-le de nouveau.</translation>
    </message>
    <message>
        <source>A name cannot hold line breaks, tabs or other control characters. Please type your name again without them.</source>
        <translation>Un nom ne peut pas contenir de sauts de ligne, de tabulations ni d&apos;autres caractères de commande. Tapez votre nom de nouveau sans eux.</translation>
    </message>
    <message>
        <source>A name cannot hold marks that change the direction of the text, as they make it read otherwise than it is kept. Please type your name again without them.</source>
        <translation>Un nom ne peut pas contenir de marques qui changent le sens du texte, car il se lirait autrement qu&apos;il est conservé. Tapez votre nom de nouveau sans elles.</translation>
    </message>
    <message>
        <source>This name has no letter, digit or other character that can be seen. Please type a name that others can read in the list of users.</source>
        <translation>Ce nom ne contient aucune lettre, aucun chiffre ni aucun autre caractère visible. Tapez un nom que les autres pourront lire dans la liste des utilisateurs.</translation>
    </message>
    <message>
        <source>Varnelle keeps your name in its list of users, where the characters [ ] and ; have a meaning of their own. Please type your name without them.</source>
        <translation>Varnelle conserve votre nom dans sa liste d&apos;utilisateurs, où les caractères [ ] et ; ont un sens particulier. Tapez votre nom sans eux.</translation>
    </message>
    <message>
        <source>Please use a shorter name: Varnelle keeps names of up to %1 characters.</source>
        <translation>Utilisez un nom plus court&#xa0;: Varnelle conserve les noms d&apos;au plus %1 caractères.</translation>
    </message>
    <message>
        <source>Varnelle makes a folder for your figures from your name, and this name has nothing to make it from. Please use a name with letters or digits.</source>
        <translation>Varnelle crée un dossier pour vos données à partir de votre nom, et ce nom ne permet pas d&apos;en créer un. Utilisez un nom qui contient des lettres ou des chiffres.</translation>
    </message>
    <message>
        <source>The name %1 is kept for Varnelle&apos;s own settings. Please use another name.</source>
        <translation>Le nom %1 est réservé aux paramètres de Varnelle. Utilisez un autre nom.</translation>
    </message>
    <message>
        <source>Varnelle&apos;s list of users is full, so no new user can be added. Please choose your name from the list, or ask the person who looks after Varnelle to make room.</source>
        <translation>La liste d&apos;utilisateurs de Varnelle est pleine&#xa0;: aucun nouvel utilisateur ne peut y être ajouté. Choisissez votre nom dans la liste, ou demandez à la personne qui s&apos;occupe de Varnelle de faire de la place.</translation>
    </message>
    <message>
        <source>not a workbook file</source>
        <translation>ce n&apos;est pas un fichier de classeur</translation>
    </message>
    <message>
        <source>file type %1 cannot be written</source>
        <translation>le type de fichier %1 ne peut pas être écrit</translation>
    </message>
    <message>
        <source> in %1 (the folder %2)</source>
        <translation> dans %1 (le dossier %2)</translation>
    </message>
    <message>
        <source>The %1 file that contains your data couldn&apos;t be opened%2. Would you like Varnelle to supply you with an empty set of data?</source>
        <translation>Le fichier %1 qui contient vos données n&apos;a pas pu être ouvert%2. Voulez-vous que Varnelle vous fournisse un jeu de données vide?</translation>
    </message>
    <message>
        <source> from %1 (the folder %2)</source>
        <translation> à partir de %1 (le dossier %2)</translation>
    </message>
    <message>
        <source>The file %1 containing your information couldn&apos;t be saved%2. Proceed to exit Varnelle?</source>
        <translation>Le fichier %1 qui contient vos renseignements n&apos;a pas pu être enregistré%2. Quitter Varnelle quand même?</translation>
    </message>
    <message>
        <source> to %1 (the folder %2)</source>
        <translation> dans %1 (le dossier %2)</translation>
    </message>
</context>
<context>
    <name>users::SaveModeChoice</name>
    <message>
        <source>Save to hard drive.</source>
        <translation>Enregistrer sur le disque dur.</translation>
    </message>
    <message>
        <source>Save to floppy drive (A:)</source>
        <translation>Enregistrer sur disquette (A:)</translation>
    </message>
    <message>
        <source>Don&apos;t save my information.</source>
        <translation>Ne rien enregistrer.</translation>
    </message>
</context>
</TS>
